/*
 * Tests the mars-measure command line by running it in-process against the test resources, or with
 * no resources at all, and reading back its status, standard output and standard error. Bad input
 * must end with status EXIT_USAGE, nothing on standard output and a single line on standard error.
 * Missing resources end with EXIT_FAILURE_TO_RUN. The JSON, CSV, GeoJSON and text outputs are each
 * parsed or searched for the keys, columns and figures that scripts and readers depend on. A final
 * test starts the built program as a separate process to check what happens when its output cannot
 * be written.
 */
#include "mars_measure_cli.h"

#include "measure/mars_geodesic.h"
#include "program_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace measure::cli {
namespace {

using Result = ProgramRun;

// The resource directory used by default; passing std::nullopt instead runs the command as if no
// resources were installed.
const std::optional<std::filesystem::path> SHIPPED = std::filesystem::path(AREOLUX_TEST_RESOURCE_DIR);

// Runs the command in-process with its output captured in memory.
Result runCli(std::vector<std::string_view> arguments, const std::optional<std::filesystem::path>& resources = SHIPPED) {
    return runCapturingOutput([&](std::FILE* out, std::FILE* err) { return run(arguments, resources, out, err); });
}

// Collects the keys in the order the writer emitted them, because ordered_json keeps insertion
// order; the tests compare key order as well as key names.
std::vector<std::string> keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> names;
    for (auto it = object.begin(); it != object.end(); ++it) names.push_back(it.key());
    return names;
}

// A short command line for a long path: a thousand points half a planet apart, whose profile
// at the grid's step would take 1.4 million samples.
std::vector<std::string_view> zigzag() {
    // --csv asks for a profile at the default step, so the command must size the whole path before
    // it can refuse it.
    std::vector<std::string_view> arguments{"--csv"};
    // Alternating the two points gives 999 segments of 179° each along the equator.
    for (int i = 0; i < 1000; ++i) arguments.push_back(i % 2 == 0 ? "0,0" : "0,179");
    return arguments;
}

// Every case must fail the same way: status EXIT_USAGE, an empty standard output, and one line on
// standard error that starts with the program's name and contains the phrase in `says`.
TEST(MarsMeasureCli, BadInputIsOneLineSayingWhatAndStatusTwo) {
    const struct {
        std::vector<std::string_view> arguments;
        const char* says;
    } cases[] = {
        {{}, "a path needs at least two POINTs"},
        {{"-4.59,137.44"}, "a path needs at least two POINTs"},
        {{"--closed", "0,0", "1,1"}, "--closed needs at least three POINTs"},
        {{"1,2", "1, 2"}, "POINTs 1 and 2 are the same place"},
        {{"90,0", "90,120"}, "POINTs 1 and 2 are the same place"},  // one pole, whatever the longitude
        {{"--closed", "0,0", "0,10", "10,0", "0,360"}, "the last POINT is the first again"},
        {{"0,0", "91,0"}, "point 2: '91,0': the latitude '91' lies beyond 90°"},
        {{"0,0", "-4.59S,10E"}, "point 2: '-4.59S,10E': '-4.59' has both a sign and the letter S"},
        {{"0,0", "xyzzyq"}, "point 2: 'xyzzyq' is neither a position"},
        {{"--profile", "1", "0,0", "1,1"}, "--profile"},
        {{"--profile", "100001", "0,0", "1,1"}, "--profile"},
        {{"--profile", "-3", "0,0", "1,1"}, "--profile"},
        {{"--json", "--csv", "0,0", "1,1"}, "--csv"},
        {{"--geojson", "--profile", "3", "0,0", "1,1"}, "--profile"},
        {{"-x", "0,0", "1,1"}, "unknown option \"-x\""},
        {{"0,0", "1,1", "--bogus"}, "--bogus"},
        {zigzag(), "half a million samples"},
    };
    for (const auto& c : cases) {
        const Result r = runCli(c.arguments);
        // Labels any failure in this iteration with the phrase that was expected.
        SCOPED_TRACE(c.says);
        EXPECT_EQ(r.status, EXIT_USAGE);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("mars-measure: ")) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // Exactly one newline: the message is a single line, with no usage text after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// The four argument lists spell the same two points in different ways and put --json in different
// places. Each must parse to exactly the coordinates given to measureSegment, so the total is
// compared with ==.
TEST(MarsMeasureCli, PointsBeginningWithAMinusArePointsNotOptions) {
    const double expected = measureSegment({-4.59, 137.44}, {-10, -20}).lengthKm;
    for (const std::vector<std::string_view>& arguments :
         {std::vector<std::string_view>{"--json", "-4.59,137.44", "-10,-20"},
          {"-4.59,137.44", "--json", "-10", "-20"},  // a latitude and a longitude as two words
          {"-4.59", "137.44", "-10, -20", "--json"},
          {"--json", "--", "4.59S 137.44E", "-10,-20"}}) {
        // In the last list "--" ends the options, and "4.59S 137.44E" uses hemisphere letters in
        // place of a minus sign.
        const Result r = runCli(arguments);
        ASSERT_EQ(r.status, EXIT_OK) << r.err;
        const auto json = nlohmann::json::parse(r.out);
        ASSERT_EQ(json["segments"].size(), 1u) << r.out;
        EXPECT_EQ(json["totalKm"].get<double>(), expected);
    }
}

TEST(MarsMeasureCli, JsonHasTheKeysScriptsRelyOn) {
    // An octant: the equator from 0° to 90° E, up to the pole and back down the zero meridian.
    const Result r = runCli({"--json", "--closed", "--profile", "3", "0,0", "0,90", "90,0"});
    ASSERT_EQ(r.status, EXIT_OK) << r.err;
    const auto json = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(keys(json), (std::vector<std::string>{"segments", "totalKm", "areaKm2", "perimeterKm", "profile"}));
    ASSERT_EQ(json["segments"].size(), 3u);
    for (const auto& segment : json["segments"])
        EXPECT_EQ(keys(segment), (std::vector<std::string>{"lengthKm", "initialAzimuth", "finalAzimuth"}));
    // The Mars ellipsoid's semi-axes in km, and its eccentricity e.
    const double a = 3396.19, b = 3376.20, e = std::sqrt(1 - b * b / (a * a));
    // Total surface area of an oblate spheroid: 2πa² + (πb²/e)·ln((1+e)/(1−e)).
    const double surface = 2 * std::numbers::pi * a * a + std::numbers::pi * b * b / e * std::log((1 + e) / (1 - e));
    // The first segment runs a quarter of the way around the equator, so its length is a·π/2.
    EXPECT_NEAR(json["segments"][0]["lengthKm"].get<double>(), a * std::numbers::pi / 2, 1e-6);
    // An azimuth of 90° is due east, the direction along the equator.
    EXPECT_NEAR(json["segments"][0]["initialAzimuth"].get<double>(), 90, 1e-9);
    // By symmetry the octant covers one eighth of the ellipsoid, so the ratio is checked against 1
    // with a relative tolerance.
    EXPECT_NEAR(json["areaKm2"].get<double>() / (surface / 8), 1, 1e-9);
    // For a closed path the total already includes the closing segment, so it equals the
    // perimeter.
    EXPECT_NEAR(json["perimeterKm"].get<double>(), json["totalKm"].get<double>(), 1e-9);
    ASSERT_EQ(json["profile"].size(), 3u);
    for (const auto& sample : json["profile"]) {
        EXPECT_EQ(keys(sample), (std::vector<std::string>{"distanceKm", "latitude", "longitude", "elevationM",
                                                          "freeAirMgal", "bouguerMgal", "radialFieldNt"}));
    }
    // The three profile samples lie at the start, the middle and the end of the full closed
    // length.
    EXPECT_EQ(json["profile"][0]["distanceKm"].get<double>(), 0);
    EXPECT_EQ(json["profile"][2]["distanceKm"].get<double>(), json["totalKm"].get<double>());
    // Without --closed and --profile those keys are absent.
    const auto open = nlohmann::ordered_json::parse(runCli({"--json", "0,0", "0,90"}).out);
    EXPECT_EQ(keys(open), (std::vector<std::string>{"segments", "totalKm"}));
}

TEST(MarsMeasureCli, NamesComeFromTheCatalogue) {
    // "Curiosity" resolves through the catalogue to Bradbury Landing. The text output shows the
    // coordinates rounded to two decimals and gives the resolved name, with the given name in
    // brackets.
    Result r = runCli({"Curiosity", "Gale"});
    ASSERT_EQ(r.status, EXIT_OK) << r.err;
    EXPECT_NE(r.out.find("Point 1   4.59° S, 137.44° E  Bradbury Landing (Curiosity)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Point 2   5.37° S, 137.81° E  Gale\n"), std::string::npos) << r.out;
    // The length is recomputed from the catalogue's unrounded coordinates and formatted the way
    // the text output formats it: three decimals, padded with two spaces on each side.
    const double km = measureSegment({-4.5895, 137.4417}, {-5.37, 137.81}).lengthKm;
    char length[32];
    std::snprintf(length, sizeof length, "  %.3f km  ", km);
    EXPECT_NE(r.out.find(length), std::string::npos) << r.out;
    // Without the resources a name cannot be looked up, and a profile cannot be sampled: not the
    // user's mistake, so status 1.
    r = runCli({"0,0", "Gale"}, std::nullopt);
    EXPECT_EQ(r.status, EXIT_FAILURE_TO_RUN);
    EXPECT_EQ(r.err, "mars-measure: point 2: cannot look up a name: the catalogue regions.db was not found in the "
                     "resources (AREOLUX_RESOURCES)\n");
    r = runCli({"--profile", "2", "0,0", "1,1"}, std::nullopt);
    EXPECT_EQ(r.status, EXIT_FAILURE_TO_RUN);
    EXPECT_NE(r.err.find("surface_grids.bin"), std::string::npos);
    // Plain coordinates with no profile need neither the catalogue nor the grids, so they still
    // succeed without resources.
    EXPECT_EQ(runCli({"0,0", "1,1"}, std::nullopt).status, EXIT_OK);
}

TEST(MarsMeasureCli, PrintsTheProfileAsCsvAndThePathAsGeoJson) {
    Result r = runCli({"--csv", "--profile", "4", "18.65N 226.2E", "42.4S 70.5E"});
    ASSERT_EQ(r.status, EXIT_OK) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "distance_km,latitude_deg,east_longitude_deg,elevation_m,free_air_mgal,bouguer_mgal,radial_field_nt");
    int rows = 0;
    while (std::getline(lines, line)) ++rows;
    // --profile 4 gives exactly four data rows after the header.
    EXPECT_EQ(rows, 4);
    // Without --profile: one sample every half grid cell (about 7.4 km).
    r = runCli({"--csv", "0,0", "0,10"});
    ASSERT_EQ(r.status, EXIT_OK) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1 + 1 + 81);  // header, start, ⌈592.7 / 7.37⌉ steps

    r = runCli({"--geojson", "--closed", "10,170", "10,200", "-10,200"});
    ASSERT_EQ(r.status, EXIT_OK) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["geometry"]["type"], "Polygon");
    EXPECT_EQ(json["ellipsoid"]["name"], "IAU 2000 Mars");
    // The second ring position lies at 200° E, which is written as −160, the −180 to 180 longitude
    // range that GeoJSON uses.
    EXPECT_EQ(json["geometry"]["coordinates"][0][1][0].get<double>(), -160);
}

TEST(MarsMeasureCli, TextNamesEverySegmentAndTheArea) {
    const Result r = runCli({"--closed", "0,0", "0,1", "1,0"});
    ASSERT_EQ(r.status, EXIT_OK) << r.err;
    // One degree of the equator is 59.275 km. Along the equator the azimuth stays 90° at both
    // ends.
    EXPECT_NE(r.out.find("Segment 1 → 2  59.275 km  azimuth 90.00° → 90.00°\n"), std::string::npos) << r.out;
    // With --closed a closing segment from the last point back to the first is listed.
    EXPECT_NE(r.out.find("Segment 3 → 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Area         "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Perimeter    "), std::string::npos) << r.out;
}

// Runs the built program as a separate process with standard output sent to /dev/full, where every
// write fails. It must exit with status 1 and report the failure on standard error.
TEST(MarsMeasureProgram, FailsWhenItCannotWriteItsOutput) {
    // The process id keeps concurrent test runs from sharing one error file.
    const std::string err = testing::TempDir() + "mars_measure_" + std::to_string(::getpid()) + ".err";
    const int raw = std::system((std::string(MARS_MEASURE_PROGRAM) + " --json 0,0 1,1 >/dev/full 2>" + err).c_str());
    // A program killed by a signal counts as −1, so it cannot pass as status 1.
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    std::ifstream file(err);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "mars-measure: cannot write the output\n");
}

}  // namespace
}  // namespace measure::cli
