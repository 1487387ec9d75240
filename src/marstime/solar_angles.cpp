/*
 * Evaluates the zenith-angle and azimuth formulas for one Sun position and one place. Inputs are
 * converted to radians and results back to degrees.
 */
#include "marstime/solar_angles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace marstime {

namespace {

constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180;

}  // namespace

SolarAngles solarAngles(const SunPosition& sun, double latitude, double westLongitude) {
    const double phi = latitude * RADIANS_PER_DEGREE;
    const double delta = sun.declination * RADIANS_PER_DEGREE;
    // Positive when the place lies west of the subsolar point: a place at 10° W with the Sun over
    // 0° gives +10°.
    const double hourAngle = (westLongitude - sun.subsolarLongitudeWest) * RADIANS_PER_DEGREE;
    // At the subsolar point and its antipode rounding can carry the cosine just past ±1, where
    // acos has no value.
    const double cosZenith = std::clamp(std::sin(delta) * std::sin(phi) +
                                            std::cos(delta) * std::cos(phi) * std::cos(hourAngle),
                                        -1.0, 1.0);
    SolarAngles angles;
    angles.elevation = 90 - std::acos(cosZenith) / RADIANS_PER_DEGREE;
    const double azimuth =
        std::atan2(std::sin(hourAngle),
                   std::cos(phi) * std::tan(delta) - std::sin(phi) * std::cos(hourAngle)) /
        RADIANS_PER_DEGREE;
    // atan2 returns (−180, 180], so −90 becomes 270. A tiny negative plus 360 can round to 360,
    // which the next line turns into 0.
    angles.azimuth = azimuth < 0 ? azimuth + 360 : azimuth;
    if (angles.azimuth >= 360) angles.azimuth = 0;
    return angles;
}

}  // namespace marstime
