// The catalogue tool as a user runs it: its output and its exit status.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct ToolRun {
    std::string out;
    int status = -1;
};

std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

ToolRun run(const std::vector<std::string>& args) {
    std::string command = CATALOGUE_TOOL;
    for (const auto& a : args) command += " " + quoted(a);
    command += " 2>/dev/null";
    ToolRun r;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(CatalogueTool, ParsesPositionsIncludingTextsThatStartWithAMinus) {
    EXPECT_EQ(run({"parse-location", "12.3N, 45.6E"}).out,
              "{\"latitude\": -12.300000190734863, \"longitude\": 135.59999847412109}\n");
    ToolRun minus = run({"parse-location", "-12.3, 45.6"});
    EXPECT_EQ(minus.status, 0);
    EXPECT_EQ(minus.out, "{\"latitude\": -12.300000190734863, \"longitude\": 45.599998474121094}\n");
    EXPECT_EQ(run({"parse-location", "12.3N"}).out, "{\"malformed\": true}\n");
}

TEST(CatalogueTool, DumpsTheShippedCatalogueAsOneJsonLine) {
    ToolRun r = run({"dump", "--db", std::string(AREOLUX_TEST_RESOURCE_DIR) + "/regions.db"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
    EXPECT_EQ(r.out.rfind(R"({"categories":[{"index":0,"type":"craters","displayType":"Craters"})", 0), 0u);
    EXPECT_NE(r.out.find(R"("feature":"Gale")"), std::string::npos);
    EXPECT_NE(r.out.find(R"("fileName":"crustal_field")"), std::string::npos);
}

TEST(CatalogueTool, ABrokenDatabaseIsAnAnswerNotAnError) {
    ToolRun r = run({"dump", "--db", "/nonexistent/regions.db"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "{\"categories\":[],\"maps\":[],\"landmarksByCategory\":[]}\n");
}

TEST(CatalogueTool, BadCommandLinesExitWithStatusTwo) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"frobnicate"}, {"dump"}, {"dump", "--db"}, {"dump", "--file", "x"}, {"parse-location"},
             {"parse-location", "a", "b"}, {"stats", "extra"}}) {
        ToolRun r = run(args);
        EXPECT_EQ(r.status, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
