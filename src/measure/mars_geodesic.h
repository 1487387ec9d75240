#pragma once
// Distances, azimuths and areas on the Mars ellipsoid (IAU 2000: a = 3,396,190 m,
// b = 3,376,200 m), solved with GeographicLib's geodesics to its full accuracy (nanometres).
//
// Positions in and out are planetocentric latitudes (the angle at the centre, as the catalogue,
// the maps and the readout count them) and east longitudes, in degrees. GeographicLib works in
// planetographic latitudes (the surface normal's angle); the conversion
// tan φg = (a/b)² tan φc happens inside (see marstime/mars_ellipsoid.h).
// Azimuths are degrees clockwise from north, 0 ≤ α < 360.

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace measure {

inline constexpr double MARS_SEMI_MAJOR_AXIS_M = 3396190;
inline constexpr double MARS_SEMI_MINOR_AXIS_M = 3376200;

// A point on the surface.
struct SurfacePoint {
    double latitude = 0;       // planetocentric, degrees north, −90 … 90
    double eastLongitude = 0;  // degrees east, any value

    friend bool operator==(const SurfacePoint&, const SurfacePoint&) = default;
};

// The shortest path between two points.
struct GeodesicSegment {
    double lengthKm = 0;
    // Direction of travel at the start and at the end. Both NaN for a segment of zero length,
    // which has no direction.
    double initialAzimuth = 0;
    double finalAzimuth = 0;
};

// A path's measures.
struct PathMeasurement {
    // One segment from each point to the next; on a closed path a last one back to the first.
    std::vector<GeodesicSegment> segments;
    double totalKm = 0;  // the segments' lengths added up
    // Closed paths of three points or more: the area the path encloses (the smaller of the two
    // regions it divides the planet into; a path that crosses itself counts its loops by their
    // sense) and its perimeter.
    std::optional<double> areaKm2;
    std::optional<double> perimeterKm;
    // Closed paths: true when the points run clockwise round the area, seen from above.
    bool clockwise = false;
};

// True for a point with a finite latitude within ±90° and a finite longitude.
bool isValidPoint(const SurfacePoint& point);

// The shortest path from `from` to `to`. Points must be valid (isValidPoint); invalid ones throw
// std::invalid_argument.
GeodesicSegment measureSegment(const SurfacePoint& from, const SurfacePoint& to);

// Every segment of the path through `points` in order, and with `closed` (three points or more)
// back to the first, with the area and perimeter. Throws std::invalid_argument for an invalid
// point.
PathMeasurement measurePath(std::span<const SurfacePoint> points, bool closed);

// One segment as a line to walk along: the point at any distance from its start.
class GeodesicWalk {
public:
    GeodesicWalk(const SurfacePoint& from, const SurfacePoint& to);
    ~GeodesicWalk();
    GeodesicWalk(GeodesicWalk&&) noexcept;
    GeodesicWalk& operator=(GeodesicWalk&&) noexcept;

    double lengthKm() const { return lengthKm_; }
    // The point `distanceKm` from the start along the segment (beyond its ends the geodesic
    // goes on); the longitude in 0 … 360. Both ends come out exactly as they went in.
    SurfacePoint at(double distanceKm) const;

private:
    struct Line;
    std::unique_ptr<Line> line_;
    SurfacePoint from_, to_;
    double lengthKm_ = 0;
};

// An east longitude reduced to 0 ≤ λ < 360, and to −180 ≤ λ < 180.
double longitude0To360(double eastLongitude);
double longitudeMinus180To180(double eastLongitude);

}  // namespace measure
