// The catalogue tool as a user runs it: its output and its exit status.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "program_run.h"

namespace {

ProgramRun run(const std::vector<std::string>& args) {
    std::string command = CATALOGUE_TOOL;
    for (const auto& a : args) command += " " + shellQuoted(a);
    return runCommand(command);
}

// The answer's JSON, parsed; the numbers are the parser's doubles to the last bit.
nlohmann::json json(const ProgramRun& r) { return nlohmann::json::parse(r.out); }

TEST(CatalogueTool, ParsesPositionsIncludingTextsThatStartWithAMinus) {
    EXPECT_EQ(json(run({"parse-location", "12.3N, 45.6E"})),
              nlohmann::json::parse(R"({"latitude": -12.300000190734863, "longitude": 135.59999847412109})"));
    ProgramRun minus = run({"parse-location", "-12.3, 45.6"});
    EXPECT_EQ(minus.status, 0);
    EXPECT_EQ(json(minus), nlohmann::json::parse(R"({"latitude": -12.300000190734863, "longitude": 45.599998474121094})"));
    EXPECT_EQ(json(run({"parse-location", "12.3N"})), nlohmann::json::parse(R"({"malformed": true})"));
}

TEST(CatalogueTool, DumpsTheShippedCatalogueAsOneJsonLine) {
    ProgramRun r = run({"dump", "--db", std::string(AREOLUX_TEST_RESOURCE_DIR) + "/regions.db"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
    EXPECT_EQ(r.out.rfind(R"({"categories":[{"index":0,"type":"craters","displayType":"Craters"})", 0), 0u);
    EXPECT_NE(r.out.find(R"("feature":"Gale")"), std::string::npos);
    EXPECT_NE(r.out.find(R"("fileName":"crustal_field")"), std::string::npos);
}

TEST(CatalogueTool, ABrokenDatabaseIsAnAnswerNotAnError) {
    ProgramRun r = run({"dump", "--db", "/nonexistent/regions.db"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(json(r), nlohmann::json::parse(R"({"categories":[],"maps":[],"landmarksByCategory":[]})"));
}

TEST(CatalogueTool, BadCommandLinesExitWithStatusTwo) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"frobnicate"}, {"dump"}, {"dump", "--db"}, {"dump", "--file", "x"}, {"parse-location"},
             {"parse-location", "a", "b"}, {"stats", "extra"}}) {
        ProgramRun r = run(args);
        EXPECT_EQ(r.status, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
