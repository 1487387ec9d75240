/*
 * Exercises the mars-time command in two ways. In-process, run() gets the arguments, a fixed clock
 * and capture streams, which pins exit statuses, the one-line error format and the text and JSON
 * reports. As the built program run through the shell, it shows what only a real process shows:
 * the exit status, a write to a full device, and the diagnostic printed before the JSON. The
 * in-process cases cover bad arguments, negative values, the report at a fixed instant, the Sun's
 * position for a place written many ways, and the conversion from a mission sol back to UTC.
 */
#include "mars_time_cli.h"
#include "program_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace marstime::cli {
namespace {

// Default clock for runCli, as seconds since 1970. It is the same instant as "@1704067200" in the
// JSON test, so the default report never depends on the real time.
constexpr double JANUARY_1_2024 = 1704067200.0;

using Result = ProgramRun;

// Runs the command in-process with its output captured in memory.
Result runCli(std::vector<std::string_view> arguments, double now = JANUARY_1_2024) {
    // `now` is passed in rather than read from the system, so the JSON tests can pass 0 and show
    // that --at alone fixes the instant.
    return runCapturingOutput([&](std::FILE* out, std::FILE* err) { return run(arguments, now, out, err); });
}

std::string readFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the installed program through the shell (arguments are fixed test strings).
// With `outputPath` given, standard output goes there and is not read back.
Result runProgram(const std::string& arguments, std::string outputPath = {}) {
    // The process id in the file names keeps separate test processes that share TempDir from
    // overwriting each other's captured output.
    const std::string base = testing::TempDir() + "mars_time_" + std::to_string(::getpid());
    // Standard output is read back only when the caller did not choose where it goes, since a path
    // such as /dev/full cannot be read back.
    const bool readOutput = outputPath.empty();
    if (readOutput) outputPath = base + ".out";
    const std::string command = std::string(MARS_TIME_PROGRAM) + " " + arguments + " >" +
                                outputPath + " 2>" + base + ".err";
    Result result;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status. A shell ended by a signal is not WIFEXITED and becomes
    // -1, so it cannot pass for any real exit code.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (readOutput) result.out = readFile(outputPath);
    result.err = readFile(base + ".err");
    return result;
}

// The cases cover missing values, impossible dates such as 2023-02-29 or hour 24, and any zone but
// Z. They also cover a leading space, and '@' seconds that are empty, have trailing text, are not
// finite or are out of range. The rest are a repeated option, hexadecimal or out-of-range
// longitudes, non-integer or overflowing --from-msl fields, exclusive options and a stray word.
TEST(MarsTimeCli, BadArgumentsGetOneLineNamingTheArgumentAndStatusTwo) {
    struct Case {
        std::vector<std::string_view> arguments;
        const char* mentions;
    } cases[] = {
        {{"--at"}, "--at: 1 required TIME missing"},
        {{"--at", "--json"}, "--at: expected an ISO 8601"},
        {{"--at", "2024-13-01T00:00:00Z"}, "--at: expected"},
        {{"--at", "2023-02-29T00:00:00Z"}, "--at: expected"},
        {{"--at", "2024-01-01"}, "--at: expected"},
        {{"--at", "2024-01-01T00:00:00"}, "--at: expected"},
        {{"--at", "2024-01-01T00:00:00+01:00"}, "--at: expected"},
        {{"--at", "2024-01-01T24:00:00Z"}, "--at: expected"},
        {{"--at", " 2024-01-01T00:00:00Z"}, "--at: expected"},
        {{"--at", "1799-12-31T23:59:59Z"}, "--at: \"1799-12-31T23:59:59Z\" lies outside"},
        {{"--at", "3001-01-01T00:00:00Z"}, "lies outside the years 1800 to 3000"},
        {{"--at", "@"}, "--at: expected"},
        {{"--at", "@12abc"}, "--at: expected"},
        {{"--at", "@nan"}, "--at: expected"},
        {{"--at", "@inf"}, "--at: expected"},
        {{"--at", "@1e300"}, "--at: \"@1e300\" lies outside"},
        {{"--at", "2024-01-01T00:00:00Z", "--at", "2024-01-02T00:00:00Z"}, "--at: At Most 1 required but received 2"},
        {{"--west-longitude"}, "--west-longitude: 1 required"},
        {{"--west-longitude", "east"}, "--west-longitude: expected degrees"},
        {{"--west-longitude", "400"}, "--west-longitude: expected degrees"},
        {{"--west-longitude", "0x10"}, "--west-longitude: expected degrees"},
        {{"--from-msl", "1", "2", "3"}, "--from-msl: 4 required"},
        {{"--from-msl", "1", "-.5", "0", "0"}, "--from-msl: HOURS must be an integer, got \"-.5\""},
        {{"--from-msl", "x", "0", "0", "0"}, "--from-msl: SOL must be an integer, got \"x\""},
        {{"--from-msl", "99999999999", "0", "0", "0"}, "--from-msl: SOL"},
        {{"--from-msl", "1", "1.5", "0", "0"}, "--from-msl: HOURS"},
        {{"--from-msl", "1", "0", "", "0"}, "--from-msl: MINUTES"},
        {{"--from-msl", "1", "0", "0", "1e400"}, "--from-msl: SECONDS"},
        {{"--from-msl", "400000", "0", "0", "0"}, "lies outside the years 1800 to 3000"},
        {{"--from-msl", "0", "0", "0", "0", "--at", "2024-01-01T00:00:00Z"},
         "--at excludes --from-msl"},
        {{"--from-msl", "0", "0", "0", "0", "--west-longitude", "3"}, "--west-longitude excludes --from-msl"},
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"today"}, "unexpected argument \"today\""},
    };
    for (const auto& c : cases) {
        const Result r = runCli(c.arguments);
        SCOPED_TRACE(r.err);
        EXPECT_EQ(r.status, EXIT_USAGE);
        EXPECT_TRUE(r.out.empty());
        EXPECT_TRUE(r.err.starts_with("mars-time: "));
        EXPECT_NE(r.err.find(c.mentions), std::string::npos);
        // Only one newline is allowed, and it must end the text: the first newline's position has
        // to be the last index.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);  // exactly one line
    }
}

TEST(MarsTimeCli, NegativeNumbersAreValuesNotOptions) {
    // Values that start with '-' or '+' are read as values, not options, including "-.5". Seconds
    // may be fractional ("-0.5"), while the bad cases show hours must be integers.
    for (std::vector<std::string_view> arguments :
         {std::vector<std::string_view>{"--west-longitude", "-45"},
          {"--from-msl", "-35", "0", "0", "0"},
          {"--from-msl", "10", "-1", "+30", "-0.5"},
          {"--at", "@-86400", "--west-longitude", "-0.5"},
          {"--west-longitude", "-.5", "--solar-at", "-.5, -.5"}}) {
        const Result r = runCli(arguments);
        EXPECT_EQ(r.status, EXIT_OK) << r.err;
        EXPECT_TRUE(r.err.empty());
    }
    // A negative sol counts back before sol 0: 35 sols earlier falls on 2012-06-30. The conversion
    // test gives the same instant for the same input.
    EXPECT_EQ(runCli({"--from-msl", "-35", "0", "0", "0"}).out, "2012-06-30T14:44:30Z\n");
}

TEST(MarsTimeCli, ShowsTheRoversAndCoordinatedMarsTime) {
    // With no arguments the report is for the injected clock: each rover's sol and hour:minute,
    // MTC with the Mars sol date, and Ls. Ls is reduced from the record's 4853.5706 by 13 turns of
    // 360 to 173.57.
    const Result r = runCli({});
    EXPECT_EQ(r.status, EXIT_OK);
    EXPECT_EQ(r.out,
              "Opportunity   sol 7087  13:12\n"
              "Curiosity     sol 4053  23:23\n"
              "Perseverance  sol 1018  19:23\n"
              "MTC           14:14:03  (MSD 53322.59309)\n"
              "Ls            173.57°  (areocentric solar longitude, 0–360)\n");
    // At Perseverance's landing instant and longitude the sol is printed as 000, and an LMST line
    // appears because a longitude was given. The default report has no such line.
    const Result jezero = runCli({"--at", "2021-02-18T20:54:52Z", "--west-longitude", "282.5674"});
    EXPECT_NE(jezero.out.find("Perseverance  sol 000  16:04\n"), std::string::npos);
    EXPECT_NE(jezero.out.find("LMST          16:04:07  (282.5674° W)\n"), std::string::npos);
}

TEST(MarsTimeCli, JsonCarriesEveryFieldAtFullPrecisionAndTheLabels) {
    // A clock of 0 shows that the instant comes from --at.
    const Result r = runCli({"--at", "2024-01-01T00:00:00Z", "--json"}, 0);
    EXPECT_EQ(r.status, EXIT_OK);
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);  // one line
    // Every number reads back to the very double that was computed.
    const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(
        "{\"jdut\": 2460310.5, \"tt_utc_diff\": 69.183999999999997, "
        "\"jdtt\": 2460310.5008007409, \"deltaJ2000\": 8765.5008007409051, "
        "\"marsMeanAnomaly\": 4612.69130372985, "
        "\"angleFictiousMeanSun\": 4863.8453148189828, \"pbs\": 0.010826938703744205, "
        "\"v_M_diff\": -10.274670290752073, \"ls\": 4853.5706445282303, "
        "\"eot\": 9.6675237003571795, \"msd\": 53322.593094876596, "
        "\"mtc\": 14.234277038369328, \"lmst\": 14.234277038369328, "
        "\"ltst\": 14.87877861839314, \"labels\": {"
        "\"opportunity\": {\"sol\": \"7087\", \"time\": \"13:12\"}, "
        "\"curiosity\": {\"sol\": \"4053\", \"time\": \"23:23\"}, "
        "\"perseverance\": {\"sol\": \"1018\", \"time\": \"19:23\"}}}");
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(r.out);
    // The Sun's position follows the fields above; an independent evaluation of the formulas.
    EXPECT_NEAR(document["subsolarLongitudeWest"].get<double>(), 43.18167927589707, 1e-7);
    EXPECT_NEAR(document["solarDeclination"].get<double>(), 2.7599451074203323, 1e-9);
    EXPECT_NEAR(document["heliocentricDistance"].get<double>(), 1.4806849051673214, 1e-12);
    EXPECT_FALSE(document.contains("solarElevation"));  // only for a place
    // Beside the record's unreduced Ls, the season's angle a person reads.
    EXPECT_DOUBLE_EQ(document["lsReduced"].get<double>(), 4853.5706445282303 - 13 * 360);
    // The derived fields were checked above with tolerances. Erasing them leaves the exact
    // comparison to cover only the record and the labels.
    for (const char* key : {"lsReduced", "subsolarLongitudeWest", "solarDeclination", "heliocentricDistance"}) document.erase(key);
    EXPECT_EQ(document, expected);
    // The same instant as seconds since 1970, at 45 degrees east.
    const Result east = runCli({"--at", "@1704067200", "--west-longitude", "-45", "--json"}, 0);
    // A west longitude of -45 is 45° east. LMST there is MTC + 45/15 hours, 14.234277 + 3 =
    // 17.234277.
    EXPECT_NEAR(nlohmann::json::parse(east.out)["lmst"].get<double>(), 17.234277038369, 1e-11) << east.out;
}

TEST(MarsTimeCli, SolarAtGivesTheSunsElevationAndAzimuthAtACataloguePosition) {
    // Independent evaluations (planetocentric to planetographic with the MOLA radii first):
    // Gale at local midnight, Olympus Mons at sunrise, Hellas at night, 2024-01-01T00:00:00Z.
    struct Case {
        std::vector<std::string_view> positions;  // the same place written several ways
        double elevation, azimuth;
    } cases[] = {
        {{"-4.59,137.44", "4.59S, 137.44E", "4.59s,137.44e", " -4.59 , -222.56 ", "4.59 S,222.56W",
          "-4.59 137.44", "4.59° S 137.44° E", "S 4.59, E 137.44"},  // every typed position reads alike
         -88.01617882054785, 161.75580647107122},
        {{"18.65,-133.8", "18.65N, 133.8W", "+18.65,226.2"}, 0.3071943537711803, 87.18841163281418},
        {{"-42.7,70", "42.7S,70E"}, -18.67801370571388, 255.75253075224265},
    };
    // Each spelling of a place must give the same angles. The spellings include a signed latitude
    // or an N/S letter before or after the number, longitudes east-positive, negative or with W,
    // and -222.56 or 222.56W for 137.44E. Degree signs and spaces around the numbers are also
    // accepted.
    for (const Case& c : cases) {
        for (const std::string_view position : c.positions) {
            SCOPED_TRACE(position);
            const Result r = runCli({"--at", "2024-01-01T00:00:00Z", "--solar-at", position, "--json"});
            ASSERT_EQ(r.status, EXIT_OK) << r.err;
            const auto json = nlohmann::json::parse(r.out);
            EXPECT_NEAR(json["solarElevation"].get<double>(), c.elevation, 1e-7);
            EXPECT_NEAR(json["solarAzimuth"].get<double>(), c.azimuth, 1e-7);
            // Exact equality shows that --solar-at adds fields without changing the record.
            EXPECT_EQ(json["ls"].get<double>(), 4853.5706445282303);  // the rest as without it
        }
    }
    const Result text = runCli({"--at", "2024-01-01T00:00:00Z", "--solar-at", "4.59S, 137.44E"});
    EXPECT_EQ(text.status, EXIT_OK);
    // In text form the position lines are appended after the unchanged normal report. The Sun line
    // echoes the place with hemisphere letters, and the Subsolar values round the JSON test's
    // 2.7599 and 43.18.
    EXPECT_TRUE(text.out.starts_with(runCli({"--at", "2024-01-01T00:00:00Z"}).out)) << text.out;
    EXPECT_NE(text.out.find("Subsolar      2.76° N  43.18° W  (1.4807 AU)\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Sun           elevation -88.02°  azimuth 161.76°  (4.59° S  137.44° E)\n"),
              std::string::npos)
        << text.out;
    EXPECT_EQ(runCli({"--at", "2024-01-01T00:00:00Z"}).out.find("Sun"), std::string::npos);
}

TEST(MarsTimeCli, SolarAtRefusesPositionsItCannotRead) {
    // Refused forms include a missing longitude, a wrong separator, latitudes beyond 90 and
    // longitudes such as 361 or -400. Also refused: a sign together with a hemisphere letter, N on
    // a longitude, a third field, non-finite or hexadecimal numbers, and a letter or comma with no
    // number.
    for (const std::string_view bad : {"", "4.59", "4.59;137.44", "91,0", "-90.5,0", "0,361", "0,-400",
                                       "4.59X,137.44E", "4.59S,137.44N", "-4.59S,137.44E", "4.59S,+137.44E",
                                       "a,b", "1,2,3", "nan,0", "0,inf", "0x1,2", "S,137E", "4.59S,E", "4.59 ,"}) {
        const Result r = runCli({"--solar-at", bad});
        SCOPED_TRACE(bad);
        SCOPED_TRACE(r.err);
        EXPECT_EQ(r.status, EXIT_USAGE);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find("--solar-at: expected LAT,LON"), std::string::npos);
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);
    }
    const Result both = runCli({"--from-msl", "0", "0", "0", "0", "--solar-at", "0,0"});
    EXPECT_EQ(both.status, EXIT_USAGE);
    EXPECT_NE(both.err.find("--solar-at excludes --from-msl"), std::string::npos) << both.err;
}

TEST(MarsTimeCli, FromMslGivesTheUtcInstant) {
    // The JSON gives the exact seconds beside the ISO form, which shows whole seconds: ...276.26
    // reads 05:17:56Z.
    EXPECT_EQ(nlohmann::ordered_json::parse(runCli({"--from-msl", "0", "15", "3", "4.0", "--json"}).out),
              nlohmann::ordered_json::parse("{\"utc_seconds\": 1344230276.2596755, \"utc\": \"2012-08-06T05:17:56Z\"}"));
    // Seconds written as "4" or "4.0" give the same instant. The text form prints only the ISO
    // line.
    EXPECT_EQ(runCli({"--from-msl", "0", "15", "3", "4"}).out, "2012-08-06T05:17:56Z\n");
}

TEST(MarsTimeCli, HelpAndVersionFollowTheConvention) {
    const Result help = runCli({"--help"});
    EXPECT_EQ(help.status, EXIT_OK);
    EXPECT_NE(help.out.find("--from-msl"), std::string::npos);
    EXPECT_EQ(help.err, "");
    const Result version = runCli({"--version"});
    EXPECT_EQ(version.status, EXIT_OK);
    EXPECT_TRUE(version.out.starts_with("mars-time ")) << version.out;
}

TEST(MarsTimeProgram, ReportsBadArgumentsWithStatusTwo) {
    // A time without the trailing Z is a usage error. Through the real process the status is 2, as
    // the in-process test name states for EXIT_USAGE.
    const Result r = runProgram("--at 2024-01-01T00:00:00");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("--at"), std::string::npos);
    EXPECT_EQ(runProgram("--help").status, 0);
}

TEST(MarsTimeProgram, FailsWhenItCannotWriteItsOutput) {
    // Every write to /dev/full fails, so only stderr can be read. The program must still report
    // the failure and exit with 1.
    const Result r = runProgram("--json", "/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "mars-time: cannot write the output\n");
}

TEST(MarsTimeProgram, JsonIsTheLastLineAfterTheLeapSecondDiagnostic) {
    // 1960 is before the leap-second table, so its diagnostic line reaches standard output ahead
    // of the JSON. rfind starts at size()-2 to skip the final newline and find the one before the
    // last line. tt_utc_diff near 32.18 is what remains when TAI-UTC falls back to 0.
    const Result r = runProgram("--at 1960-05-01T00:00:00Z --json");
    EXPECT_EQ(r.status, 0);
    ASSERT_TRUE(r.out.starts_with("No lookup table value for date 1960-05-01 00:00:00 +0000\n"));
    const std::size_t lastLine = r.out.rfind('\n', r.out.size() - 2) + 1;
    const auto json = nlohmann::json::parse(r.out.substr(lastLine));
    EXPECT_EQ(json["jdut"], 2437055.5);
    EXPECT_NEAR(json["tt_utc_diff"].get<double>(), 32.18, 0.01);
    EXPECT_EQ(r.out.back(), '\n');
}

}  // namespace
}  // namespace marstime::cli
