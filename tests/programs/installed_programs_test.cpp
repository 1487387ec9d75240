// `cmake --install` into a fresh prefix, then the installed programs run as a user's launcher
// runs them: with no environment of ours (no AREOLUX_RESOURCES, no HOME, no PATH), so they find
// their resources beside themselves. The desktop entries and AppStream metadata pass the
// desktop's own validators. Pictures the programs draw are left in the build tree for review.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include <unistd.h>

#include "program_list.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// Pictures go under the build tree, outside the install prefix, so they survive the suite's
// teardown for review.
const fs::path kPictures = fs::path(AREOLUX_BINARY_DIR) / "tests" / "programs";

class InstalledPrograms : public ::testing::Test {
protected:
    // Installs once for the whole suite. The process id in the prefix keeps concurrent runs apart,
    // and remove_all first clears whatever an earlier process with the same id left there.
    static void SetUpTestSuite() {
        prefix_ = fs::temp_directory_path() / ("areolux-install-" + std::to_string(::getpid()));
        fs::remove_all(prefix_);
        const ProgramRun install = runCommand(commandLine(CMAKE_COMMAND_PATH, {"--install", AREOLUX_BINARY_DIR,
                                                                               "--prefix", prefix_.string()}));
        // A failed install is recorded here rather than asserted, so each test then fails in SetUp
        // and shows the install log.
        installed_ = install.status == 0;
        installLog_ = install.out + install.err;
        fs::create_directories(kPictures);
    }
    // Removes the whole prefix, including the settings home inside it.
    static void TearDownTestSuite() { fs::remove_all(prefix_); }

    void SetUp() override { ASSERT_TRUE(installed_) << installLog_; }

    // The installed program run with an empty environment, except what reaching the X server
    // and the sanitizers of a sanitizer build need.
    // A program that keeps settings gets a home of its own inside the prefix (`home`).
    static ProgramRun runInstalled(const std::string& program, const std::vector<std::string>& arguments,
                                   bool home = false) {
        // env -i starts from an empty environment. Only the variables listed below are passed on,
        // and only when the test's own environment has them.
        std::string environment = "env -i";
        for (const char* name : {"DISPLAY", "XAUTHORITY", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
            if (const char* value = std::getenv(name)) environment += " " + shellQuoted(std::string(name) + "=" + value);
        }
        // HOME lies inside the prefix, so any settings a program writes are removed with the
        // prefix at teardown.
        if (home) environment += " " + shellQuoted("HOME=" + (prefix_ / "home").string());
        // The program is run by its full path because PATH is not set.
        return runCommand(environment + " " + commandLine((prefix_ / "bin" / program).string(), arguments));
    }

    static fs::path installedResources() { return prefix_ / "share" / "areolux" / "resources"; }

    // Lists the files in one directory whose names end with `extension`, sorted because
    // directory_iterator yields no set order. A missing directory gives an empty list instead of
    // the exception directory_iterator would throw.
    static std::vector<fs::path> filesIn(const fs::path& directory, const std::string& extension) {
        std::vector<fs::path> files;
        if (!fs::is_directory(directory)) return files;
        for (const auto& entry : fs::directory_iterator(directory))
            if (entry.path().string().ends_with(extension)) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    // Shared by every test of the suite: set in SetUpTestSuite and only read afterwards.
    static inline fs::path prefix_;
    static inline bool installed_ = false;
    static inline std::string installLog_;
};

TEST_F(InstalledPrograms, EveryProgramHasItsManualPage) {
    const std::vector<std::string> programs = installedProgramNames();
    // An empty list would let the loop check nothing, so it fails the test.
    ASSERT_FALSE(programs.empty());
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        EXPECT_TRUE(fs::is_regular_file(prefix_ / "bin" / program));
        const fs::path page = prefix_ / "share" / "man" / "man1" / (program + ".1.gz");
        ASSERT_TRUE(fs::is_regular_file(page));
        // The page is decompressed through gzip -dc, and it must carry a title line, the program's
        // name with the version, and a DESCRIPTION section.
        const ProgramRun text = runCommand("gzip -dc " + shellQuoted(page.string()));
        EXPECT_EQ(text.status, 0);
        EXPECT_THAT(text.out, HasSubstr(".TH"));
        EXPECT_THAT(text.out, HasSubstr(std::string(program) + " " + PROJECT_VERSION_TEXT));
        EXPECT_THAT(text.out, HasSubstr(".SH DESCRIPTION"));
        EXPECT_THAT(text.out, HasSubstr("version"));  // the options, --version among them
    }
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "share" / "areolux" / "resources" / "regions.db"));
}

TEST_F(InstalledPrograms, MarsTimePrintsItsJson) {
    // A fixed instant makes the output exact: at 2024-01-01T00:00:00Z the expected sol is 4053 and
    // jdut is 2460310.5. A double holds that value exactly, so exact equality can hold.
    const ProgramRun run = runInstalled("mars-time", {"--json", "--at", "2024-01-01T00:00:00Z"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["labels"]["curiosity"]["sol"], "4053");
    EXPECT_EQ(json["jdut"], 2460310.5);
    EXPECT_EQ(runInstalled("mars-time", {"--json"}).status, 0);  // now
}

// Names from the installed catalogue, the profile from the installed grids.
TEST_F(InstalledPrograms, MarsMeasureFindsPlacesAndTheirHeights) {
    // The test expects two profile entries for --profile 2, the first above 18000 m, and a total
    // distance of more than 5000 km.
    const ProgramRun run = runInstalled("mars-measure", {"--json", "--profile", "2", "Olympus Mons", "Curiosity"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    ASSERT_EQ(json["profile"].size(), 2u);
    EXPECT_GT(json["profile"][0]["elevationM"].get<double>(), 18000);
    EXPECT_GT(json["totalKm"].get<double>(), 5000);
}

TEST_F(InstalledPrograms, CatalogueToolFindsTheShippedCatalogue) {
    const ProgramRun run = runInstalled("catalogue-tool", {"stats"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::smatch match;
    // Captures the count after "All landmarks" across any whitespace; it must exceed 1000.
    ASSERT_TRUE(std::regex_search(run.out, match, std::regex(R"(All landmarks\s+(\d+))"))) << run.out;
    EXPECT_GT(std::stoi(match[1]), 1000);
    EXPECT_THAT(run.out, HasSubstr("Craters"));
}

TEST_F(InstalledPrograms, GlobeSnapshotDrawsTheGlobe) {
    const fs::path picture = kPictures / "installed-globe-snapshot.png";
    // A picture left from an earlier run is removed first, so only this run's output can pass the
    // checks.
    fs::remove(picture);
    // The shaded-relief map with the large regions' names, close up.
    const ProgramRun run = runInstalled("globe-snapshot", {"--out", picture.string(), "--size", "640x400", "--map", "1",
                                                           "--category", "19", "--labels", "--orbit", "18"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const QImage image(QString::fromStdString(picture.string()));
    ASSERT_EQ(image.size(), QSize(640, 400));
    // The planet's ochre fills the middle; space stays dark at the corner.
    const QColor middle = image.pixelColor(320, 200), corner = image.pixelColor(2, 2);
    // At the centre pixel red must exceed blue by more than 30, and the corner pixel at (2, 2)
    // must stay below lightness 60.
    EXPECT_GT(middle.red(), middle.blue() + 30) << middle.name().toStdString();
    EXPECT_LT(corner.lightness(), 60);
}

TEST_F(InstalledPrograms, SolwidgetRendersWithItsPictures) {
    const fs::path picture = kPictures / "installed-solwidget-medium.png";
    fs::remove(picture);
    const ProgramRun run = runInstalled("solwidget", {"render", "--family", "medium", "--rover", "2", "--at",
                                                      "2024-01-01T00:00:00Z", "--out", picture.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage image(QString::fromStdString(picture.string()));
    // The medium family renders at 364 by 170 pixels.
    EXPECT_EQ(image.size(), QSize(364, 170));
    // print at the same instant as mars-time's check must give exactly this one line, sol 4053
    // included.
    EXPECT_EQ(runInstalled("solwidget", {"print", "--rover", "2", "--at", "2024-01-01T00:00:00Z"}).out,
              "CURIOSITY Sol 4053 23:23\n");
}

TEST_F(InstalledPrograms, AreoluxOpensItsWindowWithTheShippedCatalogue) {
    // The start-up report comes once the globe has drawn its first frame on screen, then the
    // program quits.
    const ProgramRun run = runInstalled("areolux", {"--startup-report"}, true);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("globe shown "));
    // Standard error must not mention the resource directory, which the installed program has to
    // find beside itself.
    EXPECT_THAT(run.err, ::testing::Not(HasSubstr("resource directory")));
}

TEST_F(InstalledPrograms, PreviewAndScopeDrawShippedFiles) {
    const fs::path moon = kPictures / "installed-preview-phobos.png";
    fs::remove(moon);
    const ProgramRun preview = runInstalled(
        "areolux-preview", {"--snapshot", moon.string(), "--size", "320x240", (installedResources() / "Phobos.usdz").string()});
    ASSERT_EQ(preview.status, 0) << preview.err;
    // The snapshot must come out at the requested 320 by 240.
    EXPECT_EQ(QImage(QString::fromStdString(moon.string())).size(), QSize(320, 240));

    // uq-scope's kernels come from the installed resource directory.
    const fs::path picture = installedResources() / "mars_small.png";
    const fs::path scope = kPictures / "installed-uq-scope-parade.png";
    fs::remove(scope);
    const ProgramRun drawn = runInstalled("uq-scope", {picture.string(), "--out", scope.string(), "--type", "parade"});
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_FALSE(QImage(QString::fromStdString(scope.string())).isNull());
    // --histogram without --out prints JSON: 255 levels, whose R values must sum to more than zero
    // for this picture.
    const ProgramRun histogram = runInstalled("uq-scope", {"--histogram", picture.string()});
    ASSERT_EQ(histogram.status, 0) << histogram.err;
    const auto levels = nlohmann::json::parse(histogram.out);
    ASSERT_EQ(levels.size(), 255u);
    double red = 0;
    for (const auto& level : levels) red += level["R"].get<double>();
    EXPECT_GT(red, 0);
}

TEST_F(InstalledPrograms, DesktopEntriesIconsAndMetadataValidate) {
    const std::vector<fs::path> entries = filesIn(prefix_ / "share" / "applications", ".desktop");
    ASSERT_FALSE(entries.empty());
    for (const fs::path& entry : entries) {
        SCOPED_TRACE(entry.filename().string());
        const ProgramRun check = runCommand(commandLine(DESKTOP_FILE_VALIDATE, {entry.string()}));
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        // The validator must succeed and print nothing at all, not even a warning.
        EXPECT_EQ(check.out + check.err, "");
        // The entry's icon is installed under its name, and its metadata names it.
        const std::string id = entry.stem().string();
        const std::string text = readTextFile(entry.string());
        EXPECT_THAT(text, HasSubstr("\nIcon=" + id + "\n"));
        // The launcher starts a program this installation put into bin/.
        std::smatch exec;
        // The first word after Exec=, up to a space or line end, is the program, and it must exist
        // in the prefix's bin directory.
        ASSERT_TRUE(std::regex_search(text, exec, std::regex(R"(\nExec=([^ \n]+))")));
        EXPECT_TRUE(fs::is_regular_file(prefix_ / "bin" / exec[1].str())) << exec[1];
        EXPECT_TRUE(fs::is_regular_file(prefix_ / "share" / "icons" / "hicolor" / "scalable" / "apps" / (id + ".svg")));
        const fs::path metainfo = prefix_ / "share" / "metainfo" / (id + ".metainfo.xml");
        ASSERT_TRUE(fs::is_regular_file(metainfo));
        const std::string xml = readTextFile(metainfo.string());
        EXPECT_THAT(xml, HasSubstr("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"));
        EXPECT_THAT(xml, HasSubstr("<release version=\"" + std::string(PROJECT_VERSION_TEXT) + "\""));
    }
    const std::vector<fs::path> metainfos = filesIn(prefix_ / "share" / "metainfo", ".metainfo.xml");
    // Every metadata file must belong to an entry: the counts match, and each entry above has
    // already found its own metadata file.
    EXPECT_EQ(metainfos.size(), entries.size());
    for (const fs::path& metainfo : metainfos) {
        SCOPED_TRACE(metainfo.filename().string());
        const ProgramRun check = runCommand(commandLine(APPSTREAMCLI, {"validate", "--no-net", metainfo.string()}));
        EXPECT_EQ(check.status, 0) << check.out << check.err;
    }
}

TEST(DesktopSources, EveryEntryAndMetadataFileValidates) {
    // Areolux's own entry is installed only once its program is built; its files are checked here
    // already.
    const fs::path desktop = fs::path(AREOLUX_SOURCE_DIR) / "desktop";
    int entries = 0;
    // Files other than entries and metadata reach continue, so check is always filled before its
    // status is read.
    for (const auto& file : fs::directory_iterator(desktop)) {
        const std::string name = file.path().string();
        ProgramRun check;
        if (name.ends_with(".desktop")) {
            ++entries;
            check = runCommand(commandLine(DESKTOP_FILE_VALIDATE, {name}));
            // The entry validator must print nothing; the metadata validator is held only to its
            // status.
            EXPECT_EQ(check.out + check.err, "") << name;
        } else if (name.ends_with(".metainfo.xml")) {
            check = runCommand(commandLine(APPSTREAMCLI, {"validate", "--no-net", name}));
        } else {
            continue;
        }
        EXPECT_EQ(check.status, 0) << name << ": " << check.out << check.err;
    }
    // The source directory must hold at least two desktop entries.
    EXPECT_GE(entries, 2);
}

}  // namespace
