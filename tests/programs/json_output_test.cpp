// The JSON that mars-time, catalogue-tool and uq3d-export print parses to the same values as the
// output their earlier hand-written writers gave (golden/json_outputs.txt), and stays valid JSON
// where those writers did not manage it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "program_list.h"

namespace {

using Json = nlohmann::ordered_json;

struct GoldenCase {
    std::string kind;  // "double" or "float"
    std::string program;
    std::vector<std::string> arguments;
    std::string output;
};

std::vector<GoldenCase> goldenCases() {
    std::vector<GoldenCase> cases;
    std::istringstream lines(readTextFile(std::string(AREOLUX_SOURCE_DIR) + "/tests/programs/golden/json_outputs.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.starts_with("$ ")) continue;
        GoldenCase c;
        std::string words = line.substr(2), single;
        if (const auto bar = words.find('|'); bar != std::string::npos) {
            single = words.substr(bar + 1);
            words.resize(bar);
        }
        std::istringstream split(words);
        split >> c.kind >> c.program;
        for (std::string word; split >> word;) c.arguments.push_back(word);
        if (!single.empty()) c.arguments.push_back(single);
        std::getline(lines, c.output);
        cases.push_back(c);
    }
    return cases;
}

std::string programPath(const std::string& name) {
    if (name == "mars-time") return MARS_TIME;
    if (name == "catalogue-tool") return CATALOGUE_TOOL;
    return UQ3D_EXPORT;
}

// The last line of standard output: the tools put library diagnostics before their JSON.
std::string lastLine(const std::string& out) {
    const std::string trimmed = out.ends_with('\n') ? out.substr(0, out.size() - 1) : out;
    return trimmed.substr(trimmed.rfind('\n') == std::string::npos ? 0 : trimmed.rfind('\n') + 1);
}

// Same structure, same keys in the same order, same texts; numbers equal as doubles, or as the
// 32-bit floats they are for `floats`.
void expectSameValues(const Json& before, const Json& now, bool floats, const std::string& where) {
    if (before.is_number() && now.is_number()) {
        const double a = before.get<double>(), b = now.get<double>();
        if (floats) EXPECT_EQ(static_cast<float>(a), static_cast<float>(b)) << where;
        else EXPECT_EQ(a, b) << where;
        return;
    }
    ASSERT_EQ(before.type_name(), now.type_name()) << where;
    if (before.is_array()) {
        ASSERT_EQ(before.size(), now.size()) << where;
        for (std::size_t i = 0; i < before.size(); ++i)
            expectSameValues(before[i], now[i], floats, where + "[" + std::to_string(i) + "]");
    } else if (before.is_object()) {
        ASSERT_EQ(before.size(), now.size()) << where;
        auto b = before.begin();
        for (auto n = now.begin(); n != now.end(); ++n, ++b) {
            ASSERT_EQ(b.key(), n.key()) << where;
            expectSameValues(b.value(), n.value(), floats, where + "." + n.key());
        }
    } else {
        EXPECT_EQ(before, now) << where;
    }
}

class ToolJson : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        directory_ = std::filesystem::temp_directory_path() / ("areolux-json-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory_);
        database_ = directory_ / "catalogue.db";
        const std::string sql = readTextFile(std::string(AREOLUX_SOURCE_DIR) + "/tests/programs/fixtures/catalogue.sql");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(directory_); }

    static inline std::filesystem::path directory_;
    static inline std::filesystem::path database_;
};

TEST_F(ToolJson, ParsesToTheSameValuesAsBefore) {
    const std::vector<GoldenCase> cases = goldenCases();
    ASSERT_GT(cases.size(), 50u);
    for (const GoldenCase& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        for (std::string& argument : arguments)
            if (argument == "@FIXTURE_DB@") argument = database_.string();
        const std::string label = c.program + " " + (arguments.empty() ? "" : arguments.front()) +
                                  (arguments.size() > 1 ? " " + arguments[1] : "");
        SCOPED_TRACE(label);
        const ProgramRun run = runCommand(commandLine(programPath(c.program), arguments));
        ASSERT_EQ(run.status, 0) << run.err;
        const Json before = Json::parse(c.output);
        Json now = Json::parse(lastLine(run.out));
        // mars-time has since added where the Sun stands, after every field it had; those are
        // checked against the formulas in its own tests.
        if (c.program == "mars-time" && now.is_object() && now.contains("subsolarLongitudeWest")) {
            for (const char* added : {"subsolarLongitudeWest", "solarDeclination", "heliocentricDistance"}) {
                EXPECT_TRUE(now.contains(added)) << added;
                now.erase(added);
            }
        }
        expectSameValues(before, now, c.kind == "float", label);
    }
}

TEST_F(ToolJson, TextsThatAreNotUtf8StillMakeValidJson) {
    const std::filesystem::path broken = directory_ / "broken.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(broken.c_str(), &db), SQLITE_OK);
    const char* sql =
        "CREATE TABLE Category (indx INTEGER, type TEXT, display_type TEXT);"
        "CREATE TABLE Map (indx INTEGER, type TEXT, display_type TEXT, file_name TEXT);"
        "CREATE TABLE Location (indx INTEGER, category TEXT, location TEXT, size TEXT, named_for TEXT, type TEXT,"
        " named_in TEXT, feature TEXT, long_description TEXT, image_name TEXT);"
        "INSERT INTO Category VALUES (1, 'craters', 'Craters');"
        "INSERT INTO Location VALUES (1, 'craters', '1N, 2E', NULL, NULL, 'Crater', NULL,"
        " 'Bad' || CAST(X'C328FF' AS TEXT) || 'Name', NULL, NULL);";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);

    const ProgramRun run = runCommand(commandLine(CATALOGUE_TOOL, {"dump", "--db", broken.string()}));
    ASSERT_EQ(run.status, 0) << run.err;
    const Json json = Json::parse(lastLine(run.out));
    // Each byte that is no UTF-8 becomes U+FFFD; the rest of the name is kept.
    EXPECT_EQ(json["landmarksByCategory"][0][0]["feature"], "Bad\xEF\xBF\xBD(\xEF\xBF\xBDName");
}

TEST(Uq3dExportJson, NumbersJsonLacksAreBareTokensAsTheToolAlwaysPrintedThem) {
    // Parallel lines meet at infinity, which JSON cannot say: the tool says it as JavaScript does
    // (null would read back as no number at all).
    const ProgramRun run =
        runCommand(commandLine(UQ3D_EXPORT, {"math", "UQMath.intersectLinesPointA:pointB:pointC:pointD:", "0", "0",
                                             "2", "0", "0", "1", "2", "1"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "[Infinity,Infinity]\n");
}

TEST(Uq3dExportJson, FloatsPrintAsTheShortestTextOfTheFloat) {
    // 1.74845553e-07 is the float sin(pi) of the kit; as a float it needs no more digits.
    const ProgramRun run = runCommand(commandLine(UQ3D_EXPORT, {"cylinder", "1", "1", "1", "1", "1"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("1.7484555e-07"), std::string::npos) << run.out;
    const Json mesh = Json::parse(run.out);
    EXPECT_EQ(mesh["numberOfVertices"], 4);
    EXPECT_EQ(static_cast<float>(mesh["vertices"][8].get<double>()), 1.74845553e-07f);
}

}  // namespace
