#pragma once

#include "marstime/mars_time.h"

#include <cstdint>
#include <tuple>

namespace marstime {

// Earth instant -> Mars time after Mars24 (Allison and McEwen, 2000), with the exact
// coefficients the rover labels are calibrated against. Instants are seconds since
// 1970-01-01T00:00:00Z; Julian dates are days. Every operation is pure and thread-safe.
class MarsTimeConversion {
public:
    MarsTimeConversion() = delete;

    static constexpr double EARTH_SECS_PER_MARS_SEC = 1.027491252;  // Earth seconds per Mars second
    static constexpr double DEG_TO_RAD = 0.017453292519943295;      // pi / 180
    static constexpr double CURIOSITY_WEST_LONGITUDE = 137.4;       // degrees
    static constexpr double PERSEVERANCE_EAST_LONGITUDE = 77.4326;  // degrees east
    static constexpr double PERSEVERANCE_WEST_LONGITUDE = 282.5674; // degrees west (360 - east)

    using MarsTimeTuple = std::tuple<double, double, double, double, double, double, double,
                                     double, double, double, double, double, double, double>;

    // Mars time of `date` at `westLongitude` (degrees west; local time = MTC - longitude / 15).
    static MarsTime getMarsTime(double date, double westLongitude);
    // The same fourteen values, in the order of the MarsTime fields.
    static MarsTimeTuple getMarsTimes(double date, double westLongitude);

    // Julian date (UT) of an instant.
    static double getJulianDate(double date);
    // Seconds since 1970 of a Julian date.
    static double convertFromJulianDateToCanonicalDate(double julianDate);

    // TAI - UTC in seconds from the leap-second table. Before 1961-01-01 there is no value:
    // writes "No lookup table value for date YYYY-MM-DD hh:mm:ss +0000" to standard output
    // and returns 0.
    static double taiutc(double date);

    // Wraps an hour value into 0-24 by one step only: -0.5 -> 23.5, 30 -> 6, 49 -> 25, 24 -> 24.
    static double canonicalValue24(double hours);

    // The UTC instant at which Curiosity's local mean solar time reads
    // sol / hours:minutes:seconds (one leap-second correction step, no iteration).
    static double getUTCTimeForMSL(std::int64_t sol, int hours, int minutes, double seconds);
};

}  // namespace marstime
