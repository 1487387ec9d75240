/*
 * Turns a sampled profile into CSV text and a measured path into a GeoJSON Feature, and each
 * returns either the text or an ExportRefusal. profileCsv checks every value as it writes it and
 * stops at the first one that is not finite. pathGeoJson instead builds the whole document through
 * a Finite functor, which records only the first value that is not finite. It checks that record
 * once the feature is complete, so the refusal names the earliest bad value in the order the
 * document is built.
 */
#include "measure/path_export.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace measure {

namespace {

using Json = nlohmann::ordered_json;

// The header's seven columns line up one for one with CSV_COLUMNS and with the row array in
// profileCsv, so changing one of the three means changing all of them.
constexpr const char* CSV_HEADER =
    "distance_km,latitude_deg,east_longitude_deg,elevation_m,free_air_mgal,bouguer_mgal,radial_field_nt\n";
// Readable names for refusal messages, indexed by the same column number c as the row value being
// written.
constexpr const char* CSV_COLUMNS[] = {"distance",         "latitude",        "longitude",   "elevation",
                                       "free-air anomaly", "Bouguer anomaly", "radial field"};

// A finite number for JSON; a refusal names what was not.
struct Finite {
    // This stays empty until the first value that is not finite arrives; later ones leave it
    // unchanged.
    std::string refused;
    // The value is returned and stored in the JSON even when it is not finite, so a caller must
    // check refused before using the document.
    Json operator()(double value, const std::string& what) {
        if (!std::isfinite(value) && refused.empty()) refused = fmt::format("the {} is not a finite number", what);
        return value;
    }
};

}  // namespace

std::variant<std::string, ExportRefusal> profileCsv(std::span<const ProfileSample> samples) {
    std::string text = CSV_HEADER;
    // About 96 characters are reserved for each row; a longer row only makes the string grow.
    text.reserve(samples.size() * 96 + text.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const ProfileSample& s = samples[i];
        // values[0] to values[3] fill the last four header columns in order: elevation, free-air,
        // Bouguer and radial field.
        const double row[] = {s.distanceKm, s.latitude, s.eastLongitude, s.values[0], s.values[1], s.values[2], s.values[3]};
        for (std::size_t c = 0; c < std::size(row); ++c) {
            // One bad value refuses the whole export; sample numbers in the message count from 1.
            if (!std::isfinite(row[c]))
                return ExportRefusal{fmt::format("the {} of sample {} is not a finite number", CSV_COLUMNS[c], i + 1)};
            if (c > 0) text += ',';
            fmt::format_to(std::back_inserter(text), "{}", row[c]);
        }
        text += '\n';
    }
    return text;
}

std::variant<std::string, ExportRefusal> pathGeoJson(std::span<const SurfacePoint> points, bool closed,
                                                      const PathMeasurement& measurement) {
    Finite finite;
    // A closed path of fewer than three points has no area, so it is written as a LineString
    // without repeating its first point.
    const bool polygon = closed && points.size() >= 3;
    Json positions = Json::array();
    std::vector<SurfacePoint> order(points.begin(), points.end());
    // RFC 7946's right-hand rule: an outer ring runs counter-clockwise (from the same first point).
    if (polygon && measurement.clockwise) std::reverse(order.begin() + 1, order.end());
    // The closing point is appended after any reversal, so the ring ends on its own first
    // position.
    if (polygon) order.push_back(order.front());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::string where = fmt::format("position of point {}", i + 1);
        positions.push_back(
            Json::array({finite(longitudeMinus180To180(order[i].eastLongitude), where), finite(order[i].latitude, where)}));
    }
    Json segments = Json::array();
    for (std::size_t i = 0; i < measurement.segments.size(); ++i) {
        const GeodesicSegment& s = measurement.segments[i];
        const std::string where = fmt::format("segment {}'s", i + 1);
        Json segment = {{"lengthKm", finite(s.lengthKm, where + " length")}};
        // A zero length fails this test, so the segment is written with its length only.
        if (s.lengthKm > 0) {
            segment["initialAzimuth"] = finite(s.initialAzimuth, where + " initial azimuth");
            segment["finalAzimuth"] = finite(s.finalAzimuth, where + " final azimuth");
        }
        segments.push_back(std::move(segment));
    }
    Json properties = {{"totalKm", finite(measurement.totalKm, "total length")}, {"segments", std::move(segments)}};
    // Area and perimeter are written only for a polygon whose measurement holds both of them.
    if (polygon && measurement.areaKm2 && measurement.perimeterKm) {
        properties["areaKm2"] = finite(*measurement.areaKm2, "area");
        properties["perimeterKm"] = finite(*measurement.perimeterKm, "perimeter");
    }
    // A Polygon's coordinates are an array of rings, so the single ring is wrapped in one more
    // array.
    Json geometry = {{"type", polygon ? "Polygon" : "LineString"},
                     {"coordinates", polygon ? Json::array({std::move(positions)}) : std::move(positions)}};
    const Json feature = {
        {"type", "Feature"},
        {"ellipsoid", {{"name", "IAU 2000 Mars"},
          {"a", static_cast<std::int64_t>(MARS_SEMI_MAJOR_AXIS_M)},
          {"b", static_cast<std::int64_t>(MARS_SEMI_MINOR_AXIS_M)}}},
        {"geometry", std::move(geometry)},
        {"properties", std::move(properties)},
    };
    // This is checked only after every value has passed through finite.
    if (!finite.refused.empty()) return ExportRefusal{finite.refused};
    return feature.dump(2) + "\n";
}

}  // namespace measure
