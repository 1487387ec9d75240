#pragma once

namespace marstime {

// The MOLA reference ellipsoid of Mars, and the two latitudes it distinguishes: planetocentric
// (the angle at the centre, as the catalogue and the maps count it) and planetographic (the
// angle of the surface normal, as the solar formulas count it).
inline constexpr double MARS_EQUATORIAL_RADIUS_KM = 3396.19;
inline constexpr double MARS_POLAR_RADIUS_KM = 3376.20;

// Planetographic latitude of a planetocentric latitude, degrees north in −90 … 90:
// tan φg = (a / b)² tan φc. The poles and the equator map onto themselves.
double planetographicLatitude(double planetocentricLatitude);

// The inverse: tan φc = (b / a)² tan φg.
double planetocentricLatitude(double planetographicLatitude);

}  // namespace marstime
