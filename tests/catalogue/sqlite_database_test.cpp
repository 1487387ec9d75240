/*
 * Tests SQLiteDatabase, which opens a catalogue file read-only and runs queries with bound
 * arguments. executeQuery returns a result that converts to false on failure and otherwise holds a
 * cursor; next() advances the cursor, and columns are read by name. open() refuses files with
 * views or triggers, non-database files and directories. Per-query SQLiteLimits on rows, text
 * bytes, value size and work steps stop a cursor with a stated reason. close() finalizes open
 * cursors, and open() can be called again on the same path.
 */
#include "catalogue/sqlite_database.h"

#include <gtest/gtest.h>

#include <fstream>

#include "catalogue_fixture.h"

namespace {

class SQLiteDatabaseTest : public ::testing::Test {
protected:
    // Every test gets a fresh file. The quoted "INDX" column lets the tests check case-insensitive
    // lookup of a column name declared in upper case.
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
    // An error message is streamed so a failed prepare shows the engine's reason.
    auto rows = db.executeQuery("SELECT * FROM T ORDER BY indx");
    ASSERT_TRUE(rows) << rows.error;
    ASSERT_TRUE(rows.cursor->next());
    // Column names match regardless of case, so "indx" and "InDx" both find "INDX".
    EXPECT_EQ(rows.cursor->intForColumn("indx"), 1);
    EXPECT_EQ(rows.cursor->intForColumn("InDx"), 1);
    EXPECT_EQ(rows.cursor->stringForColumn("NAME"), "one");
    EXPECT_EQ(rows.cursor->stringForColumn("note"), std::nullopt) << "NULL reads as absent";
    EXPECT_EQ(rows.cursor->stringForColumn("missing"), std::nullopt);
    // An unknown column is not an error: text reads as absent and an integer as 0.
    EXPECT_EQ(rows.cursor->intForColumn("missing"), 0);
    ASSERT_TRUE(rows.cursor->next());
    EXPECT_EQ(rows.cursor->stringForColumn("note"), "") << "an empty text is present";
    EXPECT_EQ(rows.cursor->intForColumn("big"), 0) << "NULL reads as 0";
    EXPECT_FALSE(rows.cursor->next());
    // Once next() has returned false there is no current row, and reads fall back to 0.
    EXPECT_EQ(rows.cursor->intForColumn("indx"), 0) << "no current row";
}

TEST_F(SQLiteDatabaseTest, BindsArgumentsAsValuesNeverAsSql) {
    SQLiteDatabase db(file);
    ASSERT_TRUE(db.open());
    // Arguments bind in order to the ? marks. The quoted string matches no name, so only the indx
    // = 2 row comes back.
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
    // The engine's own message is passed through unchanged in the result's error.
    EXPECT_EQ(db.executeQuery("SELECT * FROM Nowhere").error, "no such table: Nowhere");
    EXPECT_FALSE(db.executeQuery("SELEC nonsense"));
    // The insert is run twice: either it fails to prepare, or stepping it yields no row. Either
    // way the file stays unchanged.
    EXPECT_FALSE(db.executeQuery("INSERT INTO T VALUES (3, 'x', 'y', 1)").cursor &&
                 db.executeQuery("INSERT INTO T VALUES (3, 'x', 'y', 1)").cursor->next())
        << "the file is opened read-only";
}

TEST_F(SQLiteDatabaseTest, CloseFinalizesCursorsAndOpenReopensTheSamePath) {
    SQLiteDatabase db(file);
    ASSERT_TRUE(db.open());
    // open() on an already open handle returns true.
    EXPECT_TRUE(db.open()) << "opening an open handle succeeds";
    auto rows = db.executeQuery("SELECT * FROM T");
    ASSERT_TRUE(rows.cursor->next());
    db.close();
    EXPECT_FALSE(db.isOpen());
    // close() finalizes the cursor, so it stops yielding rows and reads as absent.
    EXPECT_FALSE(rows.cursor->next()) << "a cursor of a closed database has no rows";
    EXPECT_EQ(rows.cursor->stringForColumn("name"), std::nullopt);
    // Reopening uses the path given to the constructor.
    ASSERT_TRUE(db.open());
    auto again = db.executeQuery("SELECT count(*) AS n FROM T");
    ASSERT_TRUE(again.cursor->next());
    EXPECT_EQ(again.cursor->intForColumn("N"), 2);
}

// Database files from outside: refused as they open when they are no database or bring SQL of
// their own, and each query held to its limits; every refusal names what it ran into.
TEST(SQLiteDatabaseOpen, RefusesFilesThatAreNoPlainCatalogue) {
    TemporaryDirectory dir;
    const std::string tables = "CREATE TABLE Location (indx INTEGER, feature TEXT);";
    // The view would yield 100,000,000-character texts, and the trigger would empty the table on
    // insert. Both are refused when open() is called, naming the object, and the handle stays
    // closed.
    const struct {
        const char* name;
        std::string sql;
        const char* reason;
    } cases[] = {
        {"view", tables + "CREATE VIEW Shown AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                          "SELECT n AS indx, printf('%.*c', 100000000, 'x') AS feature FROM r;",
         "holds the view \"Shown\", and a catalogue is read only from plain tables"},
        {"trigger", tables + "CREATE TRIGGER t AFTER INSERT ON Location BEGIN DELETE FROM Location; END;",
         "holds the trigger \"t\""},
    };
    for (const auto& c : cases) {
        const auto file = dir.path() / (std::string(c.name) + ".db");
        writeDatabase(file, c.sql);
        SQLiteDatabase db(file);
        EXPECT_FALSE(db.open()) << c.name;
        EXPECT_NE(db.lastErrorMessage().find(c.reason), std::string::npos) << db.lastErrorMessage();
        EXPECT_FALSE(db.isOpen());
    }
    const auto text = dir.path() / "notes.db";
    // 5000 bytes of 'x' have no SQLite header, so the engine reports the file is not a database.
    std::ofstream(text) << std::string(5000, 'x');
    SQLiteDatabase notADatabase(text);
    EXPECT_FALSE(notADatabase.open());
    EXPECT_EQ(notADatabase.lastErrorMessage(), "file is not a database");
    // Passing a directory as the path is refused before the engine is asked.
    SQLiteDatabase folder(dir.path());
    EXPECT_FALSE(folder.open());
    EXPECT_EQ(folder.lastErrorMessage(), "it is not a file");
}

TEST(SQLiteDatabaseLimits, EachQueryStopsAtItsLimitsWithTheReason) {
    TemporaryDirectory dir;
    const auto file = dir.path() / "t.db", big = dir.path() / "big.db";
    // Texts a generated column makes up on every read, far beyond what the small file holds.
    writeDatabase(file, R"sql(
        CREATE TABLE T (n INTEGER, made TEXT GENERATED ALWAYS AS (printf('%.*c', 100000, 'x')) VIRTUAL);
        WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 20) INSERT INTO T (n) SELECT n FROM r;)sql");
    // This file holds one 2,000,000-byte text, which exceeds the 1 MB per-value limit that applies
    // under default limits.
    writeDatabase(big, "CREATE TABLE Big (t TEXT); INSERT INTO Big VALUES (printf('%.*c', 2000000, 'y'));");
    const struct {
        const char* name;
        std::filesystem::path file;
        // Designated initializers set one limit per case, and the others keep their defaults.
        SQLiteLimits limits;
        const char* sql;
        const char* column;
        const char* reason;
    } cases[] = {
        {"rows", file, {.maxRowsPerQuery = 10}, "SELECT n FROM T", "n", "returns more than 10 rows, the most the catalogue reads"},
        {"texts", file, {.extraTextBytes = 1000}, "SELECT made FROM T", "made", "more than the 1 KB beyond the file's own size"},
        {"value", big, {}, "SELECT t FROM Big", "t", "a value is larger than the 1 MB one text of the catalogue may hold"},
        {"work", file, {.maxWorkSteps = 1'000'000},
         "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 100000000) SELECT count(*) AS c FROM r",
         "c", "takes more than 1 million steps of work"},
    };
    for (const auto& c : cases) {
        SQLiteDatabase db(c.file, c.limits);
        // Limits do not affect open(). They apply while a query's rows are read.
        ASSERT_TRUE(db.open()) << db.lastErrorMessage();
        SQLiteQueryResult rows = db.executeQuery(c.sql);
        // Preparation succeeds in every case. The limit is hit during next(), which then returns
        // false and leaves the reason in the cursor's error().
        ASSERT_TRUE(rows) << c.name << ": " << rows.error;
        std::size_t read = 0;
        while (rows.cursor->next()) read += rows.cursor->stringForColumn(c.column).value_or("").size();
        EXPECT_NE(rows.cursor->error().find(c.reason), std::string::npos) << c.name << ": " << rows.cursor->error();
        // After a limit stops the query, further next() calls keep returning false.
        EXPECT_FALSE(rows.cursor->next()) << "a stopped query stays stopped";
    }
    // Within the limits the same file reads to the end without an error.
    SQLiteDatabase db(file);
    ASSERT_TRUE(db.open());
    SQLiteQueryResult rows = db.executeQuery("SELECT made FROM T");
    int count = 0;
    while (rows.cursor->next()) count += rows.cursor->stringForColumn("made")->size() == 100000;
    EXPECT_EQ(count, 20);
    EXPECT_EQ(rows.cursor->error(), "");
}

TEST(SQLiteDatabaseOpen, AbsentPathIsAnEmptyInMemoryDatabaseAndAMissingFileFails) {
    // An absent path opens an empty in-memory database, so queries fail only for lack of tables.
    SQLiteDatabase memory(std::nullopt);
    ASSERT_TRUE(memory.open());
    EXPECT_EQ(memory.executeQuery("SELECT * FROM Location").error, "no such table: Location");

    // A missing file fails in open() with its own message. A query on a handle that never opened
    // fails too.
    SQLiteDatabase missing(std::filesystem::path("/nonexistent/regions.db"));
    EXPECT_FALSE(missing.open());
    EXPECT_EQ(missing.lastErrorMessage(), "there is no such file");
    EXPECT_FALSE(missing.executeQuery("SELECT 1"));
}

}  // namespace
