// The layers hold: every #include and every link of the source tree against tests/layering/layers.txt,
// and the check itself on a small tree with edges planted in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "layering_check.h"

namespace fs = std::filesystem;
using namespace areolux::layering;

namespace {

// A file that cannot be opened yields an empty string, not an exception. The link test checks that
// its graph file exists before reading it.
std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each violation goes on its own line, indented two spaces, so a failing expectation prints them
// as a list under its heading.
std::string listed(const Violations& violations) {
  std::string out;
  for (const auto& violation : violations) out += "  " + violation + "\n";
  return out;
}

// A table that fails to parse fails the current test with the parser's message. An empty
// LayerTable is still returned, so the test body runs on and reports its own failures.
LayerTable tableFrom(const std::string& text) {
  std::string error;
  auto table = LayerTable::parse(text, error);
  EXPECT_TRUE(table.has_value()) << error;
  return table.value_or(LayerTable{});
}

const std::vector<std::string> kCodeFolders = {"src", "apps", "tools", "tests", "bench", "fuzz"};

class SourceTree : public ::testing::Test {
 protected:
  // The table is read from the real source tree before every SourceTree test, so any edit to
  // layers.txt is judged by all three.
  void SetUp() override { table_ = tableFrom(readFile(fs::path(AREOLUX_SOURCE_DIR) / "tests/layering/layers.txt")); }
  LayerTable table_;
};

TEST_F(SourceTree, TableHasNoCycle) { EXPECT_EQ(table_.cycles(), std::vector<std::string>{}); }

TEST_F(SourceTree, EveryIncludeFollowsTheTable) {
  const auto violations = checkIncludes(AREOLUX_SOURCE_DIR, kCodeFolders, table_);
  EXPECT_TRUE(violations.empty()) << "includes that break the layers:\n" << listed(violations);
}

TEST_F(SourceTree, EveryLinkFollowsTheTable) {
  const fs::path graphFile = fs::path(AREOLUX_BINARY_DIR) / "layering/targets.txt";
  // The graph exists only once the build has been configured. Stopping here avoids judging an
  // empty graph as one without violations.
  ASSERT_TRUE(fs::exists(graphFile)) << graphFile << " is written when the build is configured";
  const auto graph = parseTargetGraph(readFile(graphFile));
  // The graph is the configured one: the libraries the layers are about are in it.
  for (const char* name : {"platform_scene", "imaging", "imaging_gpu", "app_state", "globe_view", "app", "widget"}) {
    // A graph missing these libraries would pass checkTargets without judging the edges that
    // matter.
    EXPECT_TRUE(graph.count(name)) << name << " missing from " << graphFile;
  }
  const auto violations = checkTargets(graph, table_);
  EXPECT_TRUE(violations.empty()) << "links that break the layers:\n" << listed(violations);
}

// A tree of three floors, with the table that governs it.
class PlantedTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own scratch folder, named after it and emptied first, so files planted by
    // one test or an earlier run never show up in another.
    root_ = fs::path(AREOLUX_BINARY_DIR) / "tests/layering-scratch" /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root_);
    write("src/base/value.h", "#pragma once\n#include <vector>\n");
    write("src/kit/kit.h", "#pragma once\n#include \"base/value.h\"\n");
    write("src/view/view.cpp", "#include \"kit/kit.h\"\n#include \"view/generated_version.h\"\n#include <QWidget>\n");
    write("tests/kit/kit_test.cpp", "#include \"view/view.h\"\n#include \"support/helper.h\"\n");
    write("tests/support/helper.h", "#pragma once\n");
    table_ = tableFrom(
        "# floors\n"
        "src/base: -\n"
        "src/kit: src/base\n"
        "src/view: src/kit\n"
        "tests/*: tests/* src/*\n"
        "forbid Qt6::Widgets: src/base src/kit\n");
  }
  void write(const std::string& relative, const std::string& text) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << text;
  }
  Violations includes() { return checkIncludes(root_, {"src", "tests"}, table_); }

  fs::path root_;
  LayerTable table_;
};

TEST_F(PlantedTree, DownwardIncludesPass) { EXPECT_EQ(includes(), Violations{}) << listed(includes()); }

TEST_F(PlantedTree, UpwardIncludeNamesTheFileAndTheRule) {
  write("src/kit/kit.cpp", "#include \"kit/kit.h\"\n\n#include \"view/view.h\"\n");
  write("src/view/view.h", "#pragma once\n");
  EXPECT_EQ(includes(), Violations{"src/kit/kit.cpp:3: includes \"view/view.h\" from src/view, which rule "
                                   "\"src/kit: src/base\" (layers.txt line 3) does not allow"});
}

TEST_F(PlantedTree, WhatAFloorMayUseIsLentUpwardsButNotDownwards) {
  // This include is allowed because src/kit may use src/base and permission follows the chain
  // upwards. Only base including kit is reported.
  write("src/view/direct_base.cpp", "#include \"base/value.h\"\n");  // through src/kit
  write("src/base/up.cpp", "#  include \"kit/kit.h\"\n");
  const auto found = includes();
  ASSERT_EQ(found.size(), 1u) << listed(found);
  EXPECT_TRUE(found[0].starts_with("src/base/up.cpp:1: includes \"kit/kit.h\" from src/kit")) << found[0];
}

TEST_F(PlantedTree, GeneratedHeaderCountsAsItsFolderAndAFolderWithoutRuleIsNamed) {
  // No file of that name exists, yet the path still counts as src/view, so kit reaching it is an
  // upward include. The folder without a rule, src/extra, is reported by folder alone, ahead of
  // the include violations.
  write("src/kit/version.cpp", "#include \"view/not_yet_generated.h\"\n");
  write("src/extra/extra.cpp", "#include \"base/value.h\"\n");
  const auto found = includes();
  ASSERT_EQ(found.size(), 2u) << listed(found);
  EXPECT_EQ(found[0], "src/extra: no rule in layers.txt for this folder");
  EXPECT_TRUE(found[1].starts_with("src/kit/version.cpp:1: includes \"view/not_yet_generated.h\" from src/view"))
      << found[1];
}

TEST_F(PlantedTree, TargetLinksBannedImportsAndExposedSourceFoldersAreJudgedThroughTheGraph) {
  // kit exposes the whole src folder, kit_extras sits in src/kit but links view above it, and view
  // brings in Qt6::Widgets, which src/kit may not link. kit_test exposes folders but is not a
  // library of src/, so it draws no message.
  const auto graph = parseTargetGraph(
      "base|src/base|STATIC_LIBRARY||\n"
      "kit|src/kit|STATIC_LIBRARY|base,fmt::fmt|src\n"
      "view|src/view|STATIC_LIBRARY|kit,Qt6::Widgets\n"
      "kit_extras|src/kit|STATIC_LIBRARY|view|\n"
      "kit_test|tests/kit|EXECUTABLE|kit_extras,view|.,tests/kit\n");
  EXPECT_EQ(checkTargets(graph, table_),
            (Violations{"target kit_extras (src/kit) links view (src/view), which rule \"src/kit: src/base\" "
                        "(layers.txt line 3) does not allow",
                        "target kit (src/kit) exposes the source folder src to what links it; a library of src/ "
                        "exposes its own headers (areolux_public_headers)",
                        "target kit_extras (src/kit) links Qt6::Widgets through kit_extras -> view -> Qt6::Widgets, "
                        "which \"forbid Qt6::Widgets\" (layers.txt line 6) does not allow"}));
}

TEST(LayerTableText, CyclesAndMalformedLinesAreRefused) {
  // A ring of three folders names each of them once. A chain that ends in '-' has no cycle.
  EXPECT_EQ(tableFrom("src/a: src/b\nsrc/b: src/c\nsrc/c: src/a\n").cycles().size(), 3u);
  EXPECT_TRUE(tableFrom("src/a: src/b\nsrc/b: -\n").cycles().empty());
  std::string error;
  EXPECT_FALSE(LayerTable::parse("src/a src/b\n", error));
  EXPECT_EQ(error, "line 1: no ':' in \"src/a src/b\"");
  EXPECT_FALSE(LayerTable::parse("src/a: -\nsrc/a: src/b\n", error));
  EXPECT_EQ(error, "line 2: a second rule for src/a");
}

}  // namespace
