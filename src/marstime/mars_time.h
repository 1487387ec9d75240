#pragma once

namespace marstime {

// The Mars24 quantities of one Earth instant, in the order the algorithm derives them.
// Angles are degrees and are not reduced to 0-360; only their sines and cosines matter.
struct MarsTime {
    double jdut = 0;                  // Julian date, UT (days)
    double tt_utc_diff = 0;           // TT - UTC (seconds)
    double jdtt = 0;                  // Julian date, terrestrial time (days)
    double deltaJ2000 = 0;            // jdtt - 2451545.0 (days since J2000)
    double marsMeanAnomaly = 0;       // M (degrees)
    double angleFictiousMeanSun = 0;  // right ascension of the fictitious mean sun (degrees)
    double pbs = 0;                   // sum of the planetary perturbations (degrees)
    double v_M_diff = 0;              // equation of centre, nu - M (degrees)
    double ls = 0;                    // areocentric solar longitude Ls (degrees)
    double eot = 0;                   // equation of time (degrees)
    double msd = 0;                   // Mars Sol Date (sols)
    double mtc = 0;                   // Coordinated Mars Time (hours)
    double lmst = 0;                  // local mean solar time at the requested longitude (hours)
    double ltst = 0;                  // local true solar time (hours); not wrapped, may leave 0-24 slightly

    friend bool operator==(const MarsTime&, const MarsTime&) = default;
};

}  // namespace marstime
