#include "catalogue/sqlite_database.h"

#include <gtest/gtest.h>

#include "catalogue_fixture.h"

namespace {

class SQLiteDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = dir.path() / "t.db";
        writeDatabase(file, R"sql(
            CREATE TABLE T ("INDX" INTEGER, Name TEXT, note TEXT, big INTEGER);
            INSERT INTO T VALUES (1, 'one', NULL, 4294967297), (2, 'two', '', NULL);)sql");
    }
    TemporaryDirectory dir;
    std::filesystem::path file;
};

TEST_F(SQLiteDatabaseTest, ReadsColumnsByNameWithoutRegardToCase) {
    SQLiteDatabase db(file);
    ASSERT_TRUE(db.open());
    auto rows = db.executeQuery("SELECT * FROM T ORDER BY indx");
    ASSERT_TRUE(rows) << rows.error;
    ASSERT_TRUE(rows.cursor->next());
    EXPECT_EQ(rows.cursor->intForColumn("indx"), 1);
    EXPECT_EQ(rows.cursor->intForColumn("InDx"), 1);
    EXPECT_EQ(rows.cursor->stringForColumn("NAME"), "one");
    EXPECT_EQ(rows.cursor->stringForColumn("note"), std::nullopt) << "NULL reads as absent";
    EXPECT_EQ(rows.cursor->stringForColumn("missing"), std::nullopt);
    EXPECT_EQ(rows.cursor->intForColumn("missing"), 0);
    ASSERT_TRUE(rows.cursor->next());
    EXPECT_EQ(rows.cursor->stringForColumn("note"), "") << "an empty text is present";
    EXPECT_EQ(rows.cursor->intForColumn("big"), 0) << "NULL reads as 0";
    EXPECT_FALSE(rows.cursor->next());
    EXPECT_EQ(rows.cursor->intForColumn("indx"), 0) << "no current row";
}

TEST_F(SQLiteDatabaseTest, BindsArgumentsAsValuesNeverAsSql) {
    SQLiteDatabase db(file);
    ASSERT_TRUE(db.open());
    auto rows = db.executeQuery("SELECT * FROM T WHERE name = ? OR indx = ?",
                                {std::string("x' OR '1'='1"), std::int64_t{2}});
    ASSERT_TRUE(rows) << rows.error;
    ASSERT_TRUE(rows.cursor->next());
    EXPECT_EQ(rows.cursor->stringForColumn("name"), "two");
    EXPECT_FALSE(rows.cursor->next());
}

TEST_F(SQLiteDatabaseTest, ReportsTheEnginesMessageForBadStatements) {
    SQLiteDatabase db(file);
    ASSERT_TRUE(db.open());
    EXPECT_EQ(db.executeQuery("SELECT * FROM Nowhere").error, "no such table: Nowhere");
    EXPECT_FALSE(db.executeQuery("SELEC nonsense"));
    EXPECT_FALSE(db.executeQuery("INSERT INTO T VALUES (3, 'x', 'y', 1)").cursor &&
                 db.executeQuery("INSERT INTO T VALUES (3, 'x', 'y', 1)").cursor->next())
        << "the file is opened read-only";
}

TEST_F(SQLiteDatabaseTest, CloseFinalizesCursorsAndOpenReopensTheSamePath) {
    SQLiteDatabase db(file);
    ASSERT_TRUE(db.open());
    EXPECT_TRUE(db.open()) << "opening an open handle succeeds";
    auto rows = db.executeQuery("SELECT * FROM T");
    ASSERT_TRUE(rows.cursor->next());
    db.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(rows.cursor->next()) << "a cursor of a closed database has no rows";
    EXPECT_EQ(rows.cursor->stringForColumn("name"), std::nullopt);
    ASSERT_TRUE(db.open());
    auto again = db.executeQuery("SELECT count(*) AS n FROM T");
    ASSERT_TRUE(again.cursor->next());
    EXPECT_EQ(again.cursor->intForColumn("N"), 2);
}

TEST(SQLiteDatabaseOpen, AbsentPathIsAnEmptyInMemoryDatabaseAndAMissingFileFails) {
    SQLiteDatabase memory(std::nullopt);
    ASSERT_TRUE(memory.open());
    EXPECT_EQ(memory.executeQuery("SELECT * FROM Location").error, "no such table: Location");

    SQLiteDatabase missing(std::filesystem::path("/nonexistent/regions.db"));
    EXPECT_FALSE(missing.open());
    EXPECT_FALSE(missing.executeQuery("SELECT 1"));
}

}  // namespace
