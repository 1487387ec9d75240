#pragma once
// The one conversion between the catalogue's globe convention and planetocentric positions.
//
// Globe convention (GlobeCoordinates, the landmark table, the globe's placement of dots: a point
// sits at vectorFromTheta(longitude, latitude, r)): latitude positive to the SOUTH, longitude =
// east longitude + 90. Planetocentric (SurfacePoint, RoverSite, what people read): latitude
// positive to the north, east longitude. All in degrees. None of these wraps: each caller keeps
// its own range (0–360 for a readout, anything for a typed position).

// Latitude: a change of sign either way.
constexpr double globeLatitudeFromNorth(double northLatitudeDeg) { return -northLatitudeDeg; }
constexpr double northLatitudeFromGlobe(double globeLatitudeDeg) { return -globeLatitudeDeg; }

// Longitude from east longitude and back: 90 degrees apart.
constexpr double globeLongitudeFromEast(double eastLongitudeDeg) { return eastLongitudeDeg + 90.0; }
constexpr double eastLongitudeFromGlobe(double globeLongitudeDeg) { return globeLongitudeDeg - 90.0; }

// Longitude from west longitude (west = −east).
constexpr double globeLongitudeFromWest(double westLongitudeDeg) { return 90.0 - westLongitudeDeg; }

// The position reader's rule for a longitude typed with an E: (e − 90) + 180, which is e + 90 up
// to the last bit: typed positions keep exactly the values they have always had.
constexpr double globeLongitudeFromTypedEast(double eastLongitudeDeg)
{
    return (eastLongitudeDeg + (-90.0)) + 180.0;
}
