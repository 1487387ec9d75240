#include "marstime/mars_ellipsoid.h"

#include <cmath>
#include <numbers>

namespace marstime {

namespace {

constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180;
constexpr double AXIS_RATIO = MARS_EQUATORIAL_RADIUS_KM / MARS_POLAR_RADIUS_KM;

// Written with atan2 of sine and cosine rather than tan, so that ±90° stays exactly ±90°.
double scaledLatitude(double latitude, double tangentFactor) {
    const double phi = latitude * RADIANS_PER_DEGREE;
    return std::atan2(tangentFactor * std::sin(phi), std::cos(phi)) / RADIANS_PER_DEGREE;
}

}  // namespace

double planetographicLatitude(double planetocentricLatitude) {
    return scaledLatitude(planetocentricLatitude, AXIS_RATIO * AXIS_RATIO);
}

double planetocentricLatitude(double planetographicLatitude) {
    return scaledLatitude(planetographicLatitude, 1 / (AXIS_RATIO * AXIS_RATIO));
}

}  // namespace marstime
