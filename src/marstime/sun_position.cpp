#include "marstime/sun_position.h"

#include <cmath>
#include <numbers>

namespace marstime {

namespace {

constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180;

}  // namespace

SunPosition sunPosition(const MarsTime& time) {
    SunPosition sun;
    // The Sun stands over the meridian where local true solar time is noon: 12 h = 180°.
    const double longitude = std::fmod(time.mtc * 15 + time.eot + 180, 360.0);
    // fmod keeps the sign; an MTC before MSD 0 or a large equation of time may leave it below 0,
    // and -0.0 + 360 would round to 360.
    sun.subsolarLongitudeWest = longitude < 0 ? longitude + 360 : longitude;
    if (sun.subsolarLongitudeWest >= 360) sun.subsolarLongitudeWest = 0;

    const double sinLs = std::sin(time.ls * RADIANS_PER_DEGREE);
    sun.declination = std::asin(0.42565 * sinLs) / RADIANS_PER_DEGREE + 0.25 * sinLs;

    const double m = time.marsMeanAnomaly * RADIANS_PER_DEGREE;
    sun.heliocentricDistance =
        1.52367934 * (1.00436 - 0.09309 * std::cos(m) - 0.004336 * std::cos(2 * m) -
                      0.00031 * std::cos(3 * m) - 0.00003 * std::cos(4 * m));
    return sun;
}

}  // namespace marstime
