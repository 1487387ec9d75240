// The catalogue tool as a user runs it: its output and its exit status.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "catalogue_fixture.h"
#include "program_run.h"

namespace {

// Builds one shell command from CATALOGUE_TOOL and each argument passed through shellQuoted. The
// cases below depend on every argument reaching the tool as one word, including an empty one or
// one that starts with a dash. runCommand hands back the exit status and the captured standard
// output and error.
ProgramRun run(const std::vector<std::string>& args) {
    std::string command = CATALOGUE_TOOL;
    for (const auto& a : args) command += " " + shellQuoted(a);
    return runCommand(command);
}

// The answer's JSON, parsed; the numbers are the parser's doubles to the last bit.
nlohmann::json json(const ProgramRun& r) { return nlohmann::json::parse(r.out); }

TEST(CatalogueTool, ParsesPositionsIncludingTextsThatStartWithAMinus) {
    // A position text is an argument whatever its first character; the answers are the tool's
    // before its command line moved to CLI11.
    struct Case { std::vector<std::string> arguments; const char* answer; };
    // A worked case: "12.3N, 45.6E" gives latitude -12.3, because north is negated, and longitude
    // 135.6, which is 45.6 plus 90. Both are float values widened to double. "-.5" keeps its sign,
    // but a doubled sign ("--12.3" or "-+12.3") reads as latitude 0. In {"--", "-x"} the "--" ends
    // option parsing, so "-x" is the position text, and it is malformed.
    const Case cases[] = {
        {{"parse-location", "12.3N, 45.6E"}, R"({"latitude": -12.300000190734863, "longitude": 135.59999847412109})"},
        {{"parse-location", "-12.3, 45.6"}, R"({"latitude": -12.300000190734863, "longitude": 45.599998474121094})"},
        {{"parse-location", "-.5, -.5"}, R"({"latitude": -0.5, "longitude": -0.5})"},
        {{"parse-location", "--12.3, 45.6"}, R"({"latitude": 0, "longitude": 45.599998474121094})"},
        {{"parse-location", "-+12.3, 45.6"}, R"({"latitude": 0, "longitude": 45.599998474121094})"},
        {{"parse-location", "--", "-x"}, R"({"malformed": true})"},
        {{"parse-location", "12.3N"}, R"({"malformed": true})"},
        {{"parse-location", ""}, R"({"malformed": true})"},
    };
    // Malformed texts still exit with status 0. They are reported only inside the JSON.
    for (const Case& c : cases) {
        const ProgramRun r = run(c.arguments);
        EXPECT_EQ(r.status, 0) << c.arguments.back() << ": " << r.err;
        // Both sides are parsed before they are compared, so key order and spacing in the expected
        // text do not matter. Each failure message names the last argument.
        EXPECT_EQ(json(r), nlohmann::json::parse(c.answer)) << c.arguments.back();
    }
}

TEST(CatalogueTool, DumpsTheShippedCatalogueAsOneJsonLine) {
    ProgramRun r = run({"dump", "--db", std::string(AREOLUX_TEST_RESOURCE_DIR) + "/regions.db"});
    EXPECT_EQ(r.status, 0);
    // On a non-empty answer, this holds only when the first newline is also the final character.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
    // rfind with start position 0 can match only at the beginning, so this is a starts-with test.
    // The dump must open with category 0.
    EXPECT_EQ(r.out.rfind(R"({"categories":[{"index":0,"type":"craters","displayType":"Craters"})", 0), 0u);
    EXPECT_NE(r.out.find(R"("feature":"Gale")"), std::string::npos);
    EXPECT_NE(r.out.find(R"("fileName":"crustal_field")"), std::string::npos);
}

// A catalogue that is missing, cannot be read or is refused is one line on standard error naming
// the file and why, with status 2; standard output stays empty (the loader's lines go to the
// error line, not before the JSON).
TEST(CatalogueTool, AMissingUnreadableOrRefusedDatabaseExitsWithTheReason) {
    // The directory name carries the process id, so two runs of the test binary at the same time
    // do not share files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("catalogue-tool-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The file holds 2000 'x' bytes, which is not a database header.
    std::ofstream(dir / "notes.db") << std::string(2000, 'x');
    // Writes the SQL into a database in the directory through writeDatabase, then returns the path
    // text used in the case table.
    auto database = [&dir](const std::string& name, const std::string& sql) {
        writeDatabase(dir / name, sql);
        return (dir / name).string();
    };
    // Category and Map are present, so the no-locations case can fail only on Location.
    const std::string tables = "CREATE TABLE Category (indx INTEGER, type TEXT, display_type TEXT);"
                               "CREATE TABLE Map (indx INTEGER, type TEXT, display_type TEXT, file_name TEXT);";
    // Each case pairs a path with the reason the tool must print after the file name. The view's
    // recursive query has no bound. That case therefore passes only if the tool refuses the view
    // by name before selecting through it.
    const struct {
        std::string file;
        const char* reason;
    } cases[] = {
        {"/nonexistent/regions.db", "there is no such file"},
        {dir.string(), "it is not a file"},
        {(dir / "notes.db").string(), "file is not a database"},
        {database("view.db", tables + "CREATE VIEW Location AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                                      "FROM r) SELECT n AS indx, printf('%.*c', 100000000, 'x') AS feature FROM r;"),
         "it holds the view \"Location\", and a catalogue is read only from plain tables, never through views or triggers"},
        {database("no-locations.db", tables), "no such table: Location"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = run({"dump", "--db", c.file});
        EXPECT_EQ(r.status, 2) << c.file;
        EXPECT_EQ(r.out, "") << c.file;
        EXPECT_EQ(r.err, "catalogue-tool: " + c.file + ": " + c.reason + "\n");
    }
    // The checks above are EXPECT, not ASSERT, so the loop always runs to the end and this cleanup
    // is reached.
    std::filesystem::remove_all(dir);
}

TEST(CatalogueTool, BadCommandLinesExitWithStatusTwo) {
    // The bad command lines are: no subcommand, an unknown one, dump without --db, --db without a
    // value, an unknown option, parse-location with zero or two positions, and stats with an extra
    // argument.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"frobnicate"}, {"dump"}, {"dump", "--db"}, {"dump", "--file", "x"}, {"parse-location"},
             {"parse-location", "a", "b"}, {"stats", "extra"}}) {
        ProgramRun r = run(args);
        // An empty argument list is labelled "(none)", since args[0] would be out of range.
        EXPECT_EQ(r.status, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_EQ(r.out, "");
    }
}

// Counts the result objects by their leading {"index": key. Each search restarts one character
// after the last hit. For example, [{"index":1,…},{"index":2,…}] gives 2. The count relies on no
// feature text containing that key sequence.
std::size_t resultsIn(const std::string& json) {
    std::size_t count = 0;
    for (std::size_t at = json.find("{\"index\":"); at != std::string::npos; at = json.find("{\"index\":", at + 1)) ++count;
    return count;
}

TEST(CatalogueTool, SearchPrintsTheRankedResultsAsJson) {
    ProgramRun qahira = run({"search", "al qahira", "--limit", "1"});
    EXPECT_EQ(qahira.status, 0);
    // "al qahira" reaches "Al-Qahira Vallis" with score 80, not an exact 100. "jorn" reaches
    // "Jörn" with 100, so diacritics do not count against a match.
    EXPECT_EQ(qahira.out, R"([{"index":34,"feature":"Al-Qahira Vallis","type":"Vallis","category":"valles","score":80}])" "\n");
    EXPECT_EQ(run({"search", "--limit", "1", "jorn"}).out,
              R"([{"index":867,"feature":"Jörn","type":"Crater","category":"craters","score":100}])" "\n");
    // The outputs must be identical. The leading dash is read neither as an option nor as part of
    // the name.
    EXPECT_EQ(run({"search", "-jorn", "--limit", "1"}).out, run({"search", "jorn", "--limit", "1"}).out)
        << "a text that starts with a dash is still the text";

    ProgramRun mari = run({"search", "mari", "--limit", "5"});
    // The exact "Mari" leads with score 100. "Valles Marineris" closes the five-item array at
    // score 60.
    EXPECT_EQ(mari.out.rfind(R"([{"index":1109,"feature":"Mari","type":"Crater","category":"craters","score":100},)", 0), 0u);
    EXPECT_NE(mari.out.find(R"({"index":1851,"feature":"Valles Marineris","type":"Vallis","category":"valles","score":60}])"),
              std::string::npos);
    EXPECT_EQ(resultsIn(mari.out), 5u);
    EXPECT_EQ(resultsIn(run({"search", "a"}).out), 10u) << "ten results unless told";

    // A search that finds nothing is still a success: status 0 and an empty array.
    ProgramRun nothing = run({"search", "xyzzy"});
    EXPECT_EQ(nothing.status, 0);
    EXPECT_EQ(nothing.out, "[]\n");
}

TEST(CatalogueTool, SearchRefusesBadArgumentsWithStatusTwo) {
    // The refused cases are: no text, two texts, --limit without a value, a limit of zero, a
    // non-number, a negative, trailing junk, and an unknown option.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"search"}, {"search", "a", "b"}, {"search", "a", "--limit"}, {"search", "a", "--limit", "0"},
             {"search", "a", "--limit", "ten"}, {"search", "a", "--limit", "-1"}, {"search", "a", "--limit", "2x"},
             {"search", "a", "--frobnicate"}}) {
        ProgramRun r = run(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_EQ(r.out, "");
        // Only the "catalogue-tool: " prefix is checked; the rest of the message is free.
        EXPECT_NE(r.err.find("catalogue-tool: "), std::string::npos);
    }
}

}  // namespace
