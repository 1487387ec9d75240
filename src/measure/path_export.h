#pragma once
// A measured path for other programs: the profile as CSV, the path as GeoJSON.
//
// CSV (RFC 4180, one header line, comma-separated, "\n" line ends):
//   distance_km,latitude_deg,east_longitude_deg,elevation_m,free_air_mgal,bouguer_mgal,radial_field_nt
// one row a sample; latitudes planetocentric north, longitudes east 0 … 360.
//
// GeoJSON (RFC 7946): one Feature whose geometry is a LineString through the points, or for a
// closed path a Polygon whose ring runs counter-clockwise and ends on its first point;
// positions [east longitude −180 … 180, planetocentric latitude]. Its properties hold the
// measures (totalKm; segments with lengthKm, initialAzimuth, finalAzimuth, the azimuths left out
// for a segment of no length, which has no direction; for a closed path areaKm2 and
// perimeterKm). Since GeoJSON has no place for another body, a foreign member names the
// ellipsoid: "ellipsoid": {"name": "IAU 2000 Mars", "a": 3396190, "b": 3376200}.
//
// Numbers are written in the shortest form that reads back to the same double. A value that
// is not finite is never written (JSON would turn it into null, CSV into "nan"): the writers
// refuse the whole text instead.

#include <span>
#include <string>
#include <variant>

#include "measure/mars_geodesic.h"
#include "measure/path_profile.h"

namespace measure {

// Why a text was not written: one sentence.
struct ExportRefusal {
    std::string message;
};

std::variant<std::string, ExportRefusal> profileCsv(std::span<const ProfileSample> samples);

// `measurement` is measurePath(points, closed).
std::variant<std::string, ExportRefusal> pathGeoJson(std::span<const SurfacePoint> points, bool closed,
                                                      const PathMeasurement& measurement);

}  // namespace measure
