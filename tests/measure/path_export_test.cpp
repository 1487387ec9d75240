// The exported texts parse back, with other readers than the writers', to the same numbers.

#include "measure/path_export.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

namespace measure {
namespace {

// Two samples whose values exercise the writer's number formatting. They include 1/3, which has no
// short decimal form, a longitude just below 360, a value of 1e−7, and values with many
// significant digits. The four values follow the CSV column order: elevation, free-air, Bouguer
// and radial field.
std::vector<ProfileSample> someSamples() {
    ProfileSample a;
    a.distanceKm = 0;
    a.latitude = -4.5895;
    a.eastLongitude = 137.4417;
    a.values = {-4501.123456789, 12.25, -0.1, 1e-7};
    ProfileSample b = a;
    b.distanceKm = 7.368111111111111;
    b.latitude = 1.0 / 3;
    b.eastLongitude = 359.99999999999994;
    b.values = {21134.5, -2961.4, 652.0, -12345.678901234567};
    return {a, b};
}

// Splits a CSV row on commas and parses each field with std::from_chars, which ignores the locale.
// A field must be consumed completely; one that is not is reported, and a 0 is still pushed so the
// column count stays meaningful.
std::vector<double> csvNumbers(const std::string& line) {
    std::vector<double> numbers;
    std::stringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) {
        double value = 0;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        EXPECT_TRUE(error == std::errc() && end == field.data() + field.size()) << field;
        numbers.push_back(value);
    }
    return numbers;
}

TEST(PathExport, CsvReadsBackToTheSameNumbers) {
    const std::vector<ProfileSample> samples = someSamples();
    const auto written = profileCsv(samples);
    ASSERT_TRUE(std::holds_alternative<std::string>(written));
    std::stringstream lines(std::get<std::string>(written));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "distance_km,latitude_deg,east_longitude_deg,elevation_m,free_air_mgal,bouguer_mgal,radial_field_nt");
    for (const ProfileSample& s : samples) {
        ASSERT_TRUE(std::getline(lines, line));
        const std::vector<double> n = csvNumbers(line);
        ASSERT_EQ(n.size(), 7u) << line;
        // Exact equality: each printed number must read back to the identical double, not just a
        // close one.
        EXPECT_EQ(n[0], s.distanceKm);
        EXPECT_EQ(n[1], s.latitude);
        EXPECT_EQ(n[2], s.eastLongitude);
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(n[3 + k], s.values[k]) << line;
    }
    // No rows may follow the last sample.
    EXPECT_FALSE(std::getline(lines, line));
}

TEST(PathExport, GeoJsonReadsBackToTheSamePathAndMeasures) {
    // Drawn clockwise and across the 180° meridian.
    const std::vector<SurfacePoint> points{{10, 170}, {10.123456789, 200}, {-10, 200}, {-10, 170}};
    // The same path is written once as a LineString and once as a Polygon.
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        const PathMeasurement measured = measurePath(points, closed);
        const auto written = pathGeoJson(points, closed, measured);
        ASSERT_TRUE(std::holds_alternative<std::string>(written));
        const nlohmann::json json = nlohmann::json::parse(std::get<std::string>(written));
        EXPECT_EQ(json["type"], "Feature");
        // The ellipsoid's axes are given in metres here.
        EXPECT_EQ(json["ellipsoid"], nlohmann::json::parse(R"({"name": "IAU 2000 Mars", "a": 3396190, "b": 3376200})"));
        EXPECT_EQ(json["geometry"]["type"], closed ? "Polygon" : "LineString");
        const nlohmann::json& positions = closed ? json["geometry"]["coordinates"][0] : json["geometry"]["coordinates"];
        // A closed ring repeats its first position at the end, so it has one more position than
        // the path has points.
        ASSERT_EQ(positions.size(), points.size() + (closed ? 1 : 0));
        for (std::size_t i = 0; i < positions.size(); ++i) {
            // The ring runs counter-clockwise: reversed from the clockwise drawing.
            const SurfacePoint& p = closed ? points[(points.size() - i) % points.size()] : points[i];
            // Longitudes 200° E come out as −160, keeping every position in [−180, 180).
            EXPECT_EQ(positions[i][0].get<double>(), longitudeMinus180To180(p.eastLongitude)) << i;
            EXPECT_EQ(positions[i][1].get<double>(), p.latitude) << i;
            EXPECT_GE(positions[i][0].get<double>(), -180);
            EXPECT_LT(positions[i][0].get<double>(), 180);
        }
        const nlohmann::json& properties = json["properties"];
        EXPECT_EQ(properties["totalKm"].get<double>(), measured.totalKm);
        ASSERT_EQ(properties["segments"].size(), measured.segments.size());
        for (std::size_t i = 0; i < measured.segments.size(); ++i) {
            EXPECT_EQ(properties["segments"][i]["lengthKm"].get<double>(), measured.segments[i].lengthKm);
            EXPECT_EQ(properties["segments"][i]["initialAzimuth"].get<double>(), measured.segments[i].initialAzimuth);
            EXPECT_EQ(properties["segments"][i]["finalAzimuth"].get<double>(), measured.segments[i].finalAzimuth);
        }
        // The area, and with it the perimeter, appear only for a closed path.
        EXPECT_EQ(properties.contains("areaKm2"), closed);
        if (closed) {
            // The measurement reports the drawing as clockwise, which is why the written ring is
            // reversed.
            EXPECT_TRUE(measured.clockwise);
            EXPECT_EQ(properties["areaKm2"].get<double>(), *measured.areaKm2);
            EXPECT_EQ(properties["perimeterKm"].get<double>(), *measured.perimeterKm);
        }
    }
}

TEST(PathExport, NothingNonFiniteIsWrittenAndNoDirectionIsLeftOut) {
    std::vector<ProfileSample> samples = someSamples();
    // Index 1 is reported as "sample 2": the messages count from one.
    samples[1].values[2] = std::numeric_limits<double>::quiet_NaN();
    const auto csv = profileCsv(samples);
    ASSERT_TRUE(std::holds_alternative<ExportRefusal>(csv));
    EXPECT_EQ(std::get<ExportRefusal>(csv).message, "the Bouguer anomaly of sample 2 is not a finite number");

    // The repeated first point makes a segment of zero length, which has no direction.
    const std::vector<SurfacePoint> points{{0, 0}, {0, 0}, {0, 1}};
    PathMeasurement measured = measurePath(points, false);
    auto json = pathGeoJson(points, false, measured);
    ASSERT_TRUE(std::holds_alternative<std::string>(json));
    const nlohmann::json parsed = nlohmann::json::parse(std::get<std::string>(json));
    // The zero-length segment carries only its length, with no azimuth keys; the next segment
    // keeps its azimuths.
    EXPECT_EQ(parsed["properties"]["segments"][0], nlohmann::json::parse(R"({"lengthKm": 0.0})"));
    EXPECT_TRUE(parsed["properties"]["segments"][1].contains("initialAzimuth"));
    // An infinite total makes the writer refuse, even though the points are fine.
    measured.totalKm = std::numeric_limits<double>::infinity();
    json = pathGeoJson(points, false, measured);
    ASSERT_TRUE(std::holds_alternative<ExportRefusal>(json));
    EXPECT_EQ(std::get<ExportRefusal>(json).message, "the total length is not a finite number");
    const std::vector<SurfacePoint> broken{{0, std::nan("")}, {0, 1}};
    // The measurement is empty, so the refusal can only come from the NaN longitude of the first
    // point.
    json = pathGeoJson(broken, false, PathMeasurement{});
    ASSERT_TRUE(std::holds_alternative<ExportRefusal>(json));
    EXPECT_EQ(std::get<ExportRefusal>(json).message, "the position of point 1 is not a finite number");
}

}  // namespace
}  // namespace measure
