/*
 * Measures on the Mars ellipsoid through GeographicLib, converting planetocentric latitudes to
 * planetographic on the way in and back on the way out. measureSegment solves one inverse problem.
 * measurePath calls it for each pair of neighbouring points, closing the loop when asked, and uses
 * PolygonArea for the enclosed area. GeodesicWalk builds a GeodesicLine once and answers positions
 * along it, taking its length from measureSegment so the two agree. Each entry point rejects an
 * invalid point with std::invalid_argument before calling GeographicLib.
 */
#include "measure/mars_geodesic.h"

#include "marstime/mars_ellipsoid.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#include <GeographicLib/PolygonArea.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace measure {

namespace {

static_assert(MARS_SEMI_MAJOR_AXIS_M == marstime::MARS_EQUATORIAL_RADIUS_KM * 1000 &&
                  MARS_SEMI_MINOR_AXIS_M == marstime::MARS_POLAR_RADIUS_KM * 1000,
              "the latitude conversion and the geodesics must use one ellipsoid");

// (a − b) / a = 19990 / 3396190 ≈ 0.005886.
constexpr double FLATTENING = (MARS_SEMI_MAJOR_AXIS_M - MARS_SEMI_MINOR_AXIS_M) / MARS_SEMI_MAJOR_AXIS_M;

// Cheap to make (a few hundred operations); made where needed rather than kept as a global.
GeographicLib::Geodesic marsGeodesic() { return GeographicLib::Geodesic(MARS_SEMI_MAJOR_AXIS_M, FLATTENING); }

// GeographicLib returns azimuths from −180 to 180. Here −90 (west) becomes 270, and + 0.0 turns −0
// into 0.
double azimuth0To360(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360;
    if (a >= 360) a = 0;
    return a + 0.0;
}

void requireValid(const SurfacePoint& point) {
    if (!isValidPoint(point)) {
        throw std::invalid_argument("a point on Mars needs a finite latitude within ±90° and a finite longitude, not " +
                                    std::to_string(point.latitude) + ", " + std::to_string(point.eastLongitude));
    }
}

double graphic(double planetocentricLatitude) { return marstime::planetographicLatitude(planetocentricLatitude); }

}  // namespace

bool isValidPoint(const SurfacePoint& point) {
    return std::isfinite(point.latitude) && std::fabs(point.latitude) <= 90 && std::isfinite(point.eastLongitude);
}

double longitude0To360(double eastLongitude) {
    double l = std::fmod(eastLongitude, 360.0);
    if (l < 0) l += 360;
    if (l >= 360) l = 0;
    return l + 0.0;
}

double longitudeMinus180To180(double eastLongitude) {
    const double l = longitude0To360(eastLongitude);
    // 180 maps to −180, which keeps the range half-open; 200 becomes −160.
    return l >= 180 ? l - 360 : l;
}

GeodesicSegment measureSegment(const SurfacePoint& from, const SurfacePoint& to) {
    requireValid(from);
    requireValid(to);
    double s12 = 0, azi1 = 0, azi2 = 0;
    marsGeodesic().Inverse(graphic(from.latitude), from.eastLongitude, graphic(to.latitude), to.eastLongitude, s12,
                           azi1, azi2);
    GeodesicSegment segment{s12 / 1000, azimuth0To360(azi1), azimuth0To360(azi2)};
    // Coincident points have no direction, so the azimuths GeographicLib returns for them are
    // replaced with NaN.
    if (s12 == 0) segment.initialAzimuth = segment.finalAzimuth = std::numeric_limits<double>::quiet_NaN();
    return segment;
}

PathMeasurement measurePath(std::span<const SurfacePoint> points, bool closed) {
    for (const SurfacePoint& p : points) requireValid(p);
    PathMeasurement measurement;
    const std::size_t count = points.size();
    const bool closes = closed && count >= 3;
    // An open path gets count − 1 segments and a closed one gets count, with the last index
    // wrapping: three closed points give 0→1, 1→2 and 2→0. Fewer than two points give no segments,
    // and a closed path of two points is measured as open.
    for (std::size_t i = 0; i + 1 < count + (closes ? 1 : 0); ++i) {
        measurement.segments.push_back(measureSegment(points[i], points[(i + 1) % count]));
        measurement.totalKm += measurement.segments.back().lengthKm;
    }
    if (closes) {
        const GeographicLib::Geodesic geodesic = marsGeodesic();
        GeographicLib::PolygonArea polygon(geodesic);
        // PolygonArea closes the ring itself, so the first point is not added again.
        for (const SurfacePoint& p : points) polygon.AddPoint(graphic(p.latitude), p.eastLongitude);
        double perimeter = 0, area = 0;
        // Signed: a path drawn clockwise encloses the same region as one drawn the other way,
        // not the rest of the planet.
        polygon.Compute(false, true, perimeter, area);
        // Converts square metres to square kilometres. The area's sign is kept only as the sense
        // of travel.
        measurement.areaKm2 = std::fabs(area) / 1e6;
        measurement.clockwise = area < 0;
        measurement.perimeterKm = perimeter / 1000;
    }
    return measurement;
}

// Holds the GeographicLib line so that the header does not need to include GeographicLib. The
// destructor and move operations are defined below, where Line is complete.
struct GeodesicWalk::Line {
    GeographicLib::GeodesicLine line;
};

GeodesicWalk::GeodesicWalk(const SurfacePoint& from, const SurfacePoint& to) : from_(from), to_(to) {
    requireValid(from);
    requireValid(to);
    const GeographicLib::Geodesic geodesic = marsGeodesic();
    // These capability flags are what Position needs to return a latitude and a longitude for a
    // given distance.
    line_ = std::make_unique<Line>(Line{geodesic.InverseLine(graphic(from.latitude), from.eastLongitude,
                                                             graphic(to.latitude), to.eastLongitude,
                                                             GeographicLib::Geodesic::LATITUDE |
                                                                 GeographicLib::Geodesic::LONGITUDE |
                                                                 GeographicLib::Geodesic::DISTANCE_IN)});
    // The same figure as measureSegment's, to the last bit, so that profiles end at the total.
    lengthKm_ = measureSegment(from, to).lengthKm;
    // The ends are stored reduced, so at(0) and at(lengthKm) carry longitudes in 0 … 360.
    from_.eastLongitude = longitude0To360(from.eastLongitude);
    to_.eastLongitude = longitude0To360(to.eastLongitude);
}

GeodesicWalk::~GeodesicWalk() = default;
GeodesicWalk::GeodesicWalk(GeodesicWalk&&) noexcept = default;
GeodesicWalk& GeodesicWalk::operator=(GeodesicWalk&&) noexcept = default;

SurfacePoint GeodesicWalk::at(double distanceKm) const {
    // Exact equality with a stored end returns that end untouched, skipping the round trip through
    // the geodesic and the latitude conversion.
    if (distanceKm == 0) return from_;
    if (distanceKm == lengthKm_) return to_;
    double latitude = 0, longitude = 0;
    line_->line.Position(distanceKm * 1000, latitude, longitude);
    // Position works in metres and planetographic latitude, so the distance goes in as metres and
    // the latitude comes back converted to planetocentric.
    return {marstime::planetocentricLatitude(latitude) + 0.0, longitude0To360(longitude)};
}

}  // namespace measure
