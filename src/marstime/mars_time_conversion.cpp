/*
 * Carries out the Mars24 chain. getMarsTime turns Unix seconds into a UT Julian date, adds TAI −
 * UTC from the leap-second table and TT − TAI to reach terrestrial time, then derives the mean
 * anomaly, perturbations, equation of centre, Ls, equation of time, Mars Sol Date and the clock
 * times in that order, each step feeding the next. getMarsTimes repacks the same result, and
 * getUTCTimeForMSL runs the Sol Date step backwards. taiutc is the only function here that reads
 * the table or writes output.
 */
#include "marstime/mars_time_conversion.h"

#include "marstime/leap_second_table.h"
#include "marstime/utc_calendar.h"

#include <fmt/core.h>

#include <array>
#include <cmath>
#include <cstdio>

namespace marstime {

namespace {

// The Julian date of 1970-01-01T00:00Z: getJulianDate(0) is 2440587.5 and getJulianDate(86400) is
// 2440588.5.
constexpr double UNIX_EPOCH_JULIAN_DATE = 2440587.5;
constexpr double J2000_JULIAN_DATE = 2451545.0;
constexpr double SECONDS_PER_DAY = 86400.0;
constexpr double TT_MINUS_TAI = 32.184;  // seconds

// Planetary perturbations of Mars's equation of centre: amplitude (degrees), period (Julian
// years), phase (degrees), summed in this order.
struct Perturbation {
    double amplitude;
    double period;
    double phase;
};
constexpr std::array<Perturbation, 7> PERTURBATIONS{{
    {0.0071, 2.2353, 49.409},
    {0.0057, 2.7543, 168.173},
    {0.0039, 1.1177, 191.837},
    {0.0037, 15.7866, 21.736},
    {0.0021, 2.1354, 15.704},
    {0.0020, 2.4694, 95.528},
    {0.0018, 32.8493, 49.095},
}};

double sinDeg(double degrees) { return std::sin(degrees * MarsTimeConversion::DEG_TO_RAD); }
double cosDeg(double degrees) { return std::cos(degrees * MarsTimeConversion::DEG_TO_RAD); }

}  // namespace

double MarsTimeConversion::getJulianDate(double date) {
    return date / SECONDS_PER_DAY + UNIX_EPOCH_JULIAN_DATE;
}

double MarsTimeConversion::convertFromJulianDateToCanonicalDate(double julianDate) {
    return (julianDate - UNIX_EPOCH_JULIAN_DATE) * SECONDS_PER_DAY;
}

double MarsTimeConversion::taiutc(double date) {
    const double julianDate = getJulianDate(date);
    // Scans from the last row backwards and returns the first row starting at or before the
    // instant, so the table must ascend by julianDate; an instant exactly on a row's date takes
    // that row.
    for (auto row = LEAP_SECOND_TABLE.rbegin(); row != LEAP_SECOND_TABLE.rend(); ++row) {
        if (row->julianDate <= julianDate) return row->taiMinusUtc;
    }
    // One line, written in a single call so that concurrent callers do not interleave.
    const std::string line = "No lookup table value for date " + formatUtcWithOffset(date) + "\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
    return 0;
}

double MarsTimeConversion::canonicalValue24(double hours) {
    if (hours < 0) return hours + 24;
    if (hours > 24) return hours - 24;
    return hours;
}

MarsTime MarsTimeConversion::getMarsTime(double date, double westLongitude) {
    MarsTime r;
    r.jdut = date / SECONDS_PER_DAY + UNIX_EPOCH_JULIAN_DATE;
    // TT − UTC is the table's TAI − UTC plus 32.184 s; a table value of 37 s would give 69.184 s.
    r.tt_utc_diff = taiutc(date) + TT_MINUS_TAI;
    r.jdtt = r.jdut + r.tt_utc_diff / SECONDS_PER_DAY;
    // Every angle below is a polynomial in these TT days since J2000.
    const double dt = r.jdtt - J2000_JULIAN_DATE;
    r.deltaJ2000 = dt;

    const double m = 19.387 + 0.52402075 * dt;
    r.marsMeanAnomaly = m;
    r.angleFictiousMeanSun = 270.3863 + 0.5240384 * dt;

    double pbs = 0;
    for (const Perturbation& p : PERTURBATIONS) {
        // The term's angle grows with dt at a rate inverse to its period in Julian years, starting
        // from its phase.
        pbs += p.amplitude * cosDeg(0.985626 * dt / p.period + p.phase);
    }
    r.pbs = pbs;

    // A sine series in multiples of M, plus the perturbation sum; Ls then adds it to the mean
    // sun's angle.
    r.v_M_diff = (10.691 + 3.0e-7 * dt) * sinDeg(m) + 0.623 * sinDeg(2 * m) +
                 0.05 * sinDeg(3 * m) + 0.005 * sinDeg(4 * m) + 0.0005 * sinDeg(5 * m) + pbs;
    r.ls = r.angleFictiousMeanSun + r.v_M_diff;
    r.eot = 2.861 * sinDeg(2 * r.ls) - 0.071 * sinDeg(4 * r.ls) + 0.002 * sinDeg(6 * r.ls) -
            r.v_M_diff;

    r.msd = (r.jdtt - 2451549.5) / EARTH_SECS_PER_MARS_SEC + 44796.0 - 0.00096;
    // The fraction of the sol in hours: an MSD of 44796.25 gives 1075110 mod 24 = 6 h. fmod keeps
    // the sign of a negative MSD.
    r.mtc = std::fmod(24 * r.msd, 24);
    // 15° of longitude per hour: Curiosity's 137.4° W is 9.16 h behind, so an MTC of 6 h gives
    // −3.16 h, wrapped to 20.84 h.
    r.lmst = canonicalValue24(r.mtc - westLongitude / 15);
    // The equation of time in degrees becomes hours at the same 15° per hour.
    r.ltst = r.eot / 15 + r.lmst;
    return r;
}

MarsTimeConversion::MarsTimeTuple MarsTimeConversion::getMarsTimes(double date,
                                                                   double westLongitude) {
    const MarsTime r = getMarsTime(date, westLongitude);
    return {r.jdut, r.tt_utc_diff, r.jdtt, r.deltaJ2000, r.marsMeanAnomaly,
            r.angleFictiousMeanSun, r.pbs, r.v_M_diff, r.ls, r.eot, r.msd, r.mtc, r.lmst, r.ltst};
}

double MarsTimeConversion::getUTCTimeForMSL(std::int64_t sol, int hours, int minutes,
                                            double seconds) {
    // Curiosity's local mean time runs 14.84 h behind MTC, and its sol 0 began at MSD 49268.
    const double msd = (seconds / 3600 + (minutes / 60.0 + hours) + 14.84) / 24 +
                       static_cast<double>(sol + 49268);
    // This inverts the Mars Sol Date formula of getMarsTime.
    const double jdtt = (msd + 0.00096 - 44796) * EARTH_SECS_PER_MARS_SEC + 2451549.5;
    // Reads the TT Julian date as if it were UTC for the lookup: off by a row only within a
    // minute of a leap second.
    const double taiMinusUtc = taiutc((jdtt - UNIX_EPOCH_JULIAN_DATE) * SECONDS_PER_DAY);
    // Removes TT − UTC in days from the TT Julian date, then converts the UT Julian date to Unix
    // seconds.
    return (jdtt - (taiMinusUtc + TT_MINUS_TAI) / SECONDS_PER_DAY - UNIX_EPOCH_JULIAN_DATE) *
           SECONDS_PER_DAY;
}

}  // namespace marstime
