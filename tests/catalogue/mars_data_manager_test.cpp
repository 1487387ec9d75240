/*
 * Checks the catalogue loader against small SQLite files that each test writes: rows mapped to
 * landmark, category and map records, columns found by name, landmarks filtered by category
 * position, a cached landmark list, and a closed handle reopened on demand. Every loader is built
 * from a function that returns the database path, or no path at all. Failures are never thrown.
 * They leave the lists empty and print the database engine's message on standard output, which the
 * tests capture with gtest's CaptureStdout and compare line by line.
 */
#include "catalogue/mars_data_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "catalogue_fixture.h"

namespace fs = std::filesystem;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

namespace {

class MarsDataManagerTest : public ::testing::Test {
protected:
    // Always writes regions.db in the per-test directory, so a second call within one test
    // overwrites the first file.
    fs::path database(const std::string& sql) {
        fs::path file = dir.path() / "regions.db";
        writeDatabase(file, sql);
        return file;
    }
    // Wraps a fixed path as the provider function the loader's constructor takes.
    static std::function<std::optional<fs::path>()> at(fs::path file) {
        return [file] { return std::optional<fs::path>(file); };
    }
    TemporaryDirectory dir;
};

TEST_F(MarsDataManagerTest, MapsRowsToRecords) {
    MarsDataManager loader(at(database(kSmallCatalogueSql)));
    const auto& all = loader.allLandmarks();
    ASSERT_EQ(all.size(), 3u);
    const MarsLandmark& gale = all[0];
    EXPECT_EQ(gale._index(), 634);
    EXPECT_EQ(gale._category(), "craters");
    EXPECT_EQ(gale._size(), "154.1 km");
    EXPECT_EQ(gale._namedFor(), "Walter F. Gale");
    EXPECT_EQ(gale._type(), "Crater");
    EXPECT_EQ(gale._namedIn(), "1991");
    EXPECT_EQ(gale._feature(), "Gale");
    EXPECT_EQ(gale._longDescription(), "A crater.");
    EXPECT_EQ(gale._imageName(), "gale.jpg");
    // The coordinates are the float values of 5.37 and 227.81, widened to double.
    EXPECT_EQ(gale._latitude(), 5.369999885559082);
    EXPECT_EQ(gale._longitude(), 227.80999755859375);
    // A row whose size is NULL reads as an absent text, not an empty one.
    EXPECT_EQ(all[1]._size(), std::nullopt);
    // A row without a position keeps 0, 0; its other texts are read as usual.
    EXPECT_EQ(all[2]._index(), 6);
    EXPECT_EQ(all[2]._type(), "Crater");
    EXPECT_EQ(all[2]._feature(), std::nullopt);
    EXPECT_EQ(all[2]._latitude(), 0);
    EXPECT_EQ(all[2]._longitude(), 0);

    auto categories = loader.fetchCategories(MarsDataManager::categoriesStatement);
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0]._type, "craters");
    EXPECT_EQ(categories[1]._displayType, "Valles");
    auto maps = loader.fetchMaps(MarsDataManager::mapsStatement);
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0]._index, 0);
    EXPECT_EQ(maps[1]._fileName, "shaded_relief");
    // Each fetchMaps call builds new records with new ids, so the same row gives a different id
    // every time.
    EXPECT_NE(maps[0].id, loader.fetchMaps(MarsDataManager::mapsStatement)[0].id) << "maps are made afresh";
}

TEST_F(MarsDataManagerTest, ReadsColumnsInAnyOrderAndCaseWithExtraColumns) {
    MarsDataManager loader(at(database(R"sql(
        CREATE TABLE Category (Display_Type TEXT, extra BLOB, INDX INTEGER, TYPE TEXT);
        INSERT INTO Category VALUES ('Craters', x'00', 1, 'craters');
        CREATE TABLE Location (FEATURE TEXT, Category TEXT, indx INTEGER);
        INSERT INTO Location VALUES ('Gale', 'craters', 1);)sql")));
    auto categories = loader.fetchCategories(MarsDataManager::categoriesStatement);
    ASSERT_EQ(categories.size(), 1u);
    // _index is 0 although the row's INDX is 1. The column lookup ignores order, letter case and
    // the extra BLOB column.
    EXPECT_EQ(categories[0]._index, 0);
    EXPECT_EQ(categories[0]._displayType, "Craters");
    auto craters = loader.landmarksInCategory(0);
    ASSERT_EQ(craters.size(), 1u);
    EXPECT_EQ(craters[0]._feature(), "Gale");
    // The table has no location column, so the location is absent.
    EXPECT_EQ(craters[0]._location(), std::nullopt);
}

TEST_F(MarsDataManagerTest, FiltersByCategoryPositionWithUnicodeEquality) {
    MarsDataManager loader(at(database(R"sql(
        CREATE TABLE Category (indx INTEGER, type TEXT, display_type TEXT);
        INSERT INTO Category VALUES (1, 'cr' || char(233) || 'ters', 'A'), (2, NULL, 'B'), (3, 'empty', 'C'),
                                    (4, 'Craters', 'D');
        CREATE TABLE Location (indx INTEGER, category TEXT);
        INSERT INTO Location VALUES (1, 'cre' || char(769) || 'ters'), (2, 'cr' || char(233) || 'ters'),
                                    (3, 'craters'), (4, NULL), (-2147483648, 'Craters');)sql")));
    // Positions follow the Category rows: 0 is the precomposed "créters", 1 has a NULL type, 2 is
    // "empty", and 3 is "Craters". Location rows 1 and 2 both match position 0 and read as _index
    // 0 and 1. The smallest int indx stays INT_MIN instead of wrapping.
    auto precomposedOrNot = loader.landmarksInCategory(0);
    ASSERT_EQ(precomposedOrNot.size(), 2u) << "canonically equivalent texts are equal";
    EXPECT_EQ(precomposedOrNot[0]._index(), 0);
    EXPECT_EQ(precomposedOrNot[1]._index(), 1);
    EXPECT_TRUE(loader.landmarksInCategory(1).empty()) << "a category without type has no landmarks";
    EXPECT_TRUE(loader.landmarksInCategory(2).empty()) << "no landmark points to it";
    auto capital = loader.landmarksInCategory(3);
    ASSERT_EQ(capital.size(), 1u) << "the comparison is case-sensitive";
    EXPECT_EQ(capital[0]._index(), INT_MIN) << "the smallest indx does not overflow";
    EXPECT_TRUE(loader.landmarksInCategory(4).empty());
    // A position past the last category, or a negative one, gives an empty list.
    EXPECT_TRUE(loader.landmarksInCategory(-1).empty());
}

TEST_F(MarsDataManagerTest, KeepsTheLandmarkListAndReopensAClosedHandle) {
    fs::path file = database(kSmallCatalogueSql);
    MarsDataManager loader(at(file));
    const auto& first = loader.allLandmarks();
    std::vector<platform::Uuid> ids;
    for (const auto& l : first) ids.push_back(l.id());

    // The handle is closed and the file deleted. allLandmarks must still return the very same
    // vector, with the same ids, without reading again.
    loader.openedDatabase()->close();
    fs::remove(file);  // the cache does not touch the database again
    const auto& second = loader.allLandmarks();
    EXPECT_EQ(&first, &second);
    ASSERT_EQ(second.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(second[i].id(), ids[i]);
    EXPECT_EQ(loader.landmarksInCategory(0), std::vector<MarsLandmark>{}) << "no database, no categories";

    writeDatabase(file, kSmallCatalogueSql);
    // openedDatabase returns a shared handle, compared here by pointer. After it is closed,
    // fetchMaps reopens that same object on the rewritten file.
    auto db = loader.openedDatabase();
    db->close();
    EXPECT_EQ(loader.fetchMaps(MarsDataManager::mapsStatement).size(), 2u) << "reopened on demand";
    EXPECT_EQ(loader.openedDatabase(), db) << "the same handle, reopened";
    EXPECT_EQ(loader.landmarksInCategory(0).size(), 2u);
}

TEST_F(MarsDataManagerTest, MissingResourceGivesAnEmptyDatabaseAndTheEnginesErrorLines) {
    CaptureStdout();
    // With no path the loader still answers, with empty lists. Each query prints the engine's
    // error for its table in call order: Location for allLandmarks, Map for fetchMaps, and
    // Category for landmarksInCategory.
    MarsDataManager loader([] { return std::optional<fs::path>(); });
    EXPECT_TRUE(loader.allLandmarks().empty());
    EXPECT_TRUE(loader.fetchMaps(MarsDataManager::mapsStatement).empty());
    EXPECT_TRUE(loader.landmarksInCategory(0).empty());
    EXPECT_EQ(GetCapturedStdout(),
              "no such table: Location\nno such table: Map\nno such table: Category\n");
}

TEST_F(MarsDataManagerTest, BrokenFilesGiveEmptyListsWithoutCrashing) {
    // The bytes of a real database file, cut below into a 1500-byte head and a 100-byte head, the
    // latter being the SQLite file header alone.
    const std::string good = [&] {
        writeDatabase(dir.path() / "good.db", kSmallCatalogueSql);
        std::ifstream in(dir.path() / "good.db", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    struct Broken { const char* name; std::string bytes; };
    for (const Broken& broken : {Broken{"zero-length", ""}, Broken{"garbage", std::string(5000, 'x')},
                                 Broken{"truncated", good.substr(0, 1500)},
                                 Broken{"header only", good.substr(0, 100)}}) {
        fs::path file = dir.path() / (std::string(broken.name) + ".db");
        std::ofstream(file, std::ios::binary) << broken.bytes;
        CaptureStdout();
        MarsDataManager loader(at(file));
        auto landmarks = loader.allLandmarks();
        auto maps = loader.fetchMaps(MarsDataManager::mapsStatement);
        auto craters = loader.landmarksInCategory(0);
        std::string printed = GetCapturedStdout();
        EXPECT_TRUE(landmarks.empty() || broken.bytes.empty()) << broken.name;
        EXPECT_TRUE(maps.empty()) << broken.name;
        EXPECT_TRUE(craters.empty()) << broken.name;
        // Every broken file must make at least one operation print its failure.
        EXPECT_FALSE(printed.empty()) << broken.name << ": failures are reported";
    }
    // A path that cannot be opened: empty lists, and each operation says why.
    CaptureStdout();
    MarsDataManager unopenable(at(dir.path()));
    EXPECT_TRUE(unopenable.allLandmarks().empty());
    EXPECT_TRUE(unopenable.fetchCategories(MarsDataManager::categoriesStatement).empty());
    const std::string line = "Cannot read " + dir.path().string() + ": it is not a file\n";
    // The directory is given as the path. Each of the two calls prints the same "Cannot read …: it
    // is not a file" line, so the failure is reported per operation, not once.
    EXPECT_EQ(GetCapturedStdout(), line + line);
}

TEST_F(MarsDataManagerTest, FetchBindsOptionalArguments) {
    MarsDataManager loader(at(database(kSmallCatalogueSql)));
    // The vector binds the "?" placeholder, keeping only the shaded_relief row. nullopt binds
    // nothing.
    auto maps = loader.fetchMaps("SELECT * FROM Map WHERE file_name = ?", std::vector<SQLiteArgument>{std::string("shaded_relief")});
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0]._type, "relief");
    CaptureStdout();
    EXPECT_TRUE(loader.fetchCategories("SELECT * FROM Category WHERE", std::nullopt).empty());
    // The statement stops after WHERE. The engine's "incomplete input" goes to standard output,
    // and the list is empty.
    EXPECT_EQ(GetCapturedStdout(), "incomplete input\n");
}

}  // namespace
