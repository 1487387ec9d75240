#pragma once

#include "marstime/sun_position.h"

namespace marstime {

// Where a place on Mars sees the Sun.
struct SolarAngles {
    // Degrees above the horizon, −90 … 90: 90 − Z, the solar zenith angle Z.
    double elevation = 0;
    // Degrees clockwise from north, in [0, 360). Where the Sun stands at the zenith or the place
    // at a pole the direction is undefined and reads 0 or the formula's limit.
    double azimuth = 0;

    friend bool operator==(const SolarAngles&, const SolarAngles&) = default;
};

// The Sun's elevation and azimuth seen from planetographic latitude `latitude` (degrees north)
// and `westLongitude` (degrees west, any value; east longitudes are negative or 360 − east):
//   Z = acos(sin δs sin φ + cos δs cos φ cos(Λ − Λs))
//   azimuth = atan2(sin(Λ − Λs), cos φ tan δs − sin φ cos(Λ − Λs))
// Catalogue positions are planetocentric: convert them with planetographicLatitude first
// (mars_ellipsoid.h). Pure and thread-safe.
SolarAngles solarAngles(const SunPosition& sun, double latitude, double westLongitude);

}  // namespace marstime
