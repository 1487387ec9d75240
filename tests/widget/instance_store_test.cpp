// Per-instance configuration files: round trip, defaults, malformed files, atomic writes.

#include "platform/widgetkit/instance_store.h"
#include "widget/mars_day_configuration_intent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

namespace platform::widgetkit {
namespace {

namespace fs = std::filesystem;

class InstanceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // A random suffix keeps concurrent test runs from sharing a directory, and removing it
        // first clears anything a crashed earlier run left behind.
        dir_ = fs::temp_directory_path() / ("solwidget-store-" + std::to_string(random()));
        fs::remove_all(dir_);
        // Only the kind is set, so every other field keeps its default; load() returning exactly
        // this object is how the tests detect that the defaults were used.
        defaults_.kind = "MarsDay";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A fresh store on every call means nothing can be cached in memory between save() and load();
    // each round trip goes through the files on disk.
    InstanceStore store() const { return InstanceStore(dir_ / "instances", widget::MarsDayConfigurationIntent::definition()); }

    // Writes raw bytes past save(), so tests can plant hand-edited or broken files; the directory
    // is created first because ofstream does not create missing directories, and binary mode keeps
    // \r and \0 bytes as given.
    void write(const std::string& name, const std::string& text) const {
        fs::create_directories(dir_ / "instances");
        std::ofstream(store().pathFor(name), std::ios::binary) << text;
    }

    fs::path dir_;
    InstanceConfiguration defaults_;
};

TEST_F(InstanceStoreTest, SavedInstancesLoadBackUnchanged) {
    // The aggregate holds kind, family, an optional coordinate pair and the intent parameters; the
    // negative value checks that signs survive the text format.
    InstanceConfiguration config{"MarsDay", WidgetFamily::systemLarge, std::make_pair(-40, 1200), {{"rover", 2}, {"bgColor", 6}}};
    // save() reports success as an empty string and failure as an error message.
    ASSERT_EQ(store().save("desk-1", config), "");
    const auto loaded = store().load("desk-1", defaults_);
    EXPECT_TRUE(loaded.found);
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.configuration, config);

    // Unset parameters stay unset (they read as 0 in the intent), a missing position stays missing.
    InstanceConfiguration bare{"MarsDay", WidgetFamily::systemMedium, std::nullopt, {}};
    // Overwrites the same instance, so the missing position must replace the stored pair rather
    // than keep it.
    ASSERT_EQ(store().save("desk-1", bare), "");
    EXPECT_EQ(store().load("desk-1", defaults_).configuration, bare);

    // Only the instance's file remains: no temporary files, no backup of a good file.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir_ / "instances")) files.push_back(entry.path().filename());
    // pathFor() names the file after the instance with a .conf suffix, and a successful save
    // leaves nothing else in the directory.
    EXPECT_EQ(files, std::vector<fs::path>{"desk-1.conf"});
}

TEST_F(InstanceStoreTest, AMissingFileGivesTheDefaultsWithoutError) {
    const auto loaded = store().load("never-saved", defaults_);
    EXPECT_FALSE(loaded.found);
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.configuration, defaults_);
}

TEST_F(InstanceStoreTest, MalformedFilesGiveTheDefaultsAndOneLineNamingTheFault) {
    struct Case {
        std::string text;
        std::string fault;
    };
    const std::vector<Case> cases{
        {"kind=MarsDay\nrover\n", "line 2: expected key=value"},
        {"kind=MarsDay\nintent.bgColor=9\n", "line 2: bgColor 9 is not one of"},
        {"kind=MarsDay\nintent.rover=-1\n", "line 2: rover -1 is not one of"},
        {"kind=MarsDay\nintent.rover=3x\n", "line 2: rover is not an integer: '3x'"},
        {"kind=MarsDay\nintent.rover=99999999999999\n", "rover is not an integer"},
        {"kind=MarsDay\nintent.speed=1\n", "line 2: unknown parameter 'speed'"},
        {"kind=MarsDay\nfamily=huge\n", "line 2: unknown family 'huge'"},
        {"kind=MarsDay\nx=10\n", "x and y must be given together"},
        {"kind=MarsDay\ncolour=red\n", "line 2: unknown key 'colour'"},
        {"kind=Weather\n", "kind 'Weather' is not 'MarsDay'"},
        {std::string("kind=MarsDay\n\0\x01\x02", 16), "not a text file"},
        {std::string(70000, '#'), "too large"},
    };
    for (const auto& c : cases) {
        // Only the first 40 characters go into the trace, so the 70000-byte case does not flood
        // the failure output.
        SCOPED_TRACE(c.text.substr(0, 40));
        write("broken", c.text);
        const auto loaded = store().load("broken", defaults_);
        // The file exists, so found stays true even though its contents were rejected.
        EXPECT_TRUE(loaded.found);
        EXPECT_EQ(loaded.configuration, defaults_);
        EXPECT_NE(loaded.error.find(store().pathFor("broken").string()), std::string::npos) << loaded.error;
        EXPECT_NE(loaded.error.find(c.fault), std::string::npos) << loaded.error;
        // The error must be a single line, with the path and the fault on it.
        EXPECT_EQ(loaded.error.find('\n'), std::string::npos);
    }
}

TEST_F(InstanceStoreTest, CommentsBlankLinesAndSpacesAreAccepted) {
    // Covers a comment, a blank line, spaces around key and value, a CRLF ending and the short
    // family name "medium".
    write("hand", "# edited by hand\n\n  kind = MarsDay \r\nfamily=medium\nintent.rover = 1\n");
    const auto loaded = store().load("hand", defaults_);
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.configuration.family, WidgetFamily::systemMedium);
    EXPECT_EQ(loaded.configuration.parameters.at("rover"), 1);
}

TEST_F(InstanceStoreTest, OverwritingAMalformedFileKeepsItAside) {
    // rover=7 is out of range, so load() refuses this file and save() must move it aside to
    // "<path>.malformed" before writing.
    write("hand", "kind=MarsDay\nintent.rover=7\n");
    ASSERT_EQ(store().save("hand", InstanceConfiguration{"MarsDay", WidgetFamily::systemSmall, std::nullopt, {{"rover", 1}}}), "");
    std::ifstream kept(store().pathFor("hand").string() + ".malformed");
    std::string text((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(text, "kind=MarsDay\nintent.rover=7\n");
    EXPECT_EQ(store().load("hand", defaults_).configuration.parameters.at("rover"), 1);
}

TEST_F(InstanceStoreTest, EveryFileLoadRefusesIsKeptAsideWhenReplaced) {
    // Not only files that fail to parse: another widget's instance, binary data and an oversized
    // file are refused by load() too, and were overwritten without a copy.
    const std::vector<std::string> refused{
        "kind=MarsDay\nintent.rover=7\n",
        "kind=Weather\nfamily=systemSmall\n",
        std::string("kind=MarsDay\n\0\x01\x02", 16),
        std::string(70000, '#'),
    };
    const InstanceConfiguration replacement{"MarsDay", WidgetFamily::systemSmall, std::nullopt, {{"rover", 1}}};
    for (const auto& text : refused) {
        SCOPED_TRACE(text.substr(0, 30));
        write("hand", text);
        // Clears the copy from the previous iteration, so the check below can only see what this
        // save produced.
        fs::remove(store().pathFor("hand").string() + ".malformed");
        // Confirms the file really is refused before relying on save() to keep it.
        ASSERT_NE(store().load("hand", defaults_).error, "");
        ASSERT_EQ(store().save("hand", replacement), "");
        std::ifstream in(store().pathFor("hand").string() + ".malformed", std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), {});
        // EXPECT_TRUE with == instead of EXPECT_EQ, so a mismatch prints two sizes rather than
        // dumping up to 70000 bytes.
        EXPECT_TRUE(kept == text) << "kept " << kept.size() << " of " << text.size() << " bytes";
        EXPECT_EQ(store().load("hand", defaults_).configuration, replacement);
    }
}

TEST_F(InstanceStoreTest, ARefusedFileThatCannotBeKeptIsNotReplaced) {
    write("hand", "kind=Weather\n");
    // A non-empty directory sitting at the .malformed path stops the refused file from being moved
    // there; save() must then fail and leave the original untouched.
    fs::create_directories(store().pathFor("hand").string() + ".malformed/in-the-way");
    const std::string error = store().save("hand", defaults_);
    EXPECT_NE(error.find("cannot keep the refused file"), std::string::npos) << error;
    std::ifstream original(store().pathFor("hand"), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(original)), {}), "kind=Weather\n");
}

TEST_F(InstanceStoreTest, RemoveDeletesTheInstance) {
    ASSERT_EQ(store().save("gone", defaults_), "");
    EXPECT_TRUE(store().remove("gone"));
    EXPECT_FALSE(store().load("gone", defaults_).found);
    // remove() returns true for an instance that is already absent.
    EXPECT_TRUE(store().remove("gone"));  // already gone is fine
}

TEST_F(InstanceStoreTest, AnUnwritableDirectoryIsReportedNotFatal) {
    write("x", "");  // creates the directory
    // The parent of "sub" is the regular file x.conf, so the store directory can never be created,
    // and save() must return an error instead of aborting.
    const InstanceStore blocked(store().pathFor("x") / "sub", widget::MarsDayConfigurationIntent::definition());
    EXPECT_NE(blocked.save("y", defaults_), "");
}

TEST(InstanceStore, InstanceNamesAreSafeFileNames) {
    for (const char* good : {"default", "desk-1", "A.b_c", "x"}) EXPECT_TRUE(InstanceStore::isValidInstanceName(good)) << good;
    for (const char* bad : {"", ".", "..", ".hidden", "a/b", "../etc", "a b", "tab\t", "é", "a\\b"}) {
        EXPECT_FALSE(InstanceStore::isValidInstanceName(bad)) << bad;
    }
    // A 65-character name is refused, so the length limit is at or below 65.
    EXPECT_FALSE(InstanceStore::isValidInstanceName(std::string(65, 'a')));
}

// Changes process-wide environment variables and restores XDG_CONFIG_HOME afterwards; the test
// must not run in parallel with others that read them.
TEST(InstanceStore, DirectoryFollowsXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    // An absolute XDG_CONFIG_HOME is used as the base, followed by a fixed vendor directory and
    // then the program name.
    EXPECT_EQ(InstanceStore::defaultDirectory("solwidget"), fs::path("/tmp/xdg-test/areolux/solwidget"));
    // Once the relative value is ignored, the path falls back to $HOME/.config.
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);  // the XDG rules ignore relative paths
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(InstanceStore::defaultDirectory("solwidget"), fs::path("/home/someone/.config/areolux/solwidget"));
    if (old) {
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace platform::widgetkit
