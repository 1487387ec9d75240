#pragma once
// A thin layer over the SQLite C API: what the catalogue loader needs and nothing more.
// Statement arguments are always bound to positional placeholders (?), never pasted into SQL.
// Columns are read by name, matched without regard to ASCII letter case.
//
// A database file is outside input, so it is opened defensively: read-only, in SQLite's defensive
// mode with an untrusted schema, triggers and views switched off, and a file that holds a view or
// a trigger refused as it opens. One value may hold at most SQLiteLimits::maxValueBytes, and a
// query may read at most maxRowsPerQuery rows, texts of at most the file's size plus
// extraTextBytes together, and do at most maxWorkSteps steps of work: past any of these the
// cursor stops with a sentence naming the limit.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

// A value bound to a positional placeholder.
using SQLiteArgument = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

struct SQLiteStatementHandle;  // shared between a cursor and the database that may finalize it

// What one query may cost. The defaults hold far above the shipped catalogue (2,000 rows) and
// the 200,000-row catalogue of the benchmarks; the rows a query may read stop where the loader's
// records of the emptiest rows a file can hold would take more than 8 bytes a byte of the file
// plus 256 MiB (750,000 rows of 17 bytes take 320 MB).
struct SQLiteLimits {
    std::int64_t maxRowsPerQuery = 750'000;
    int maxValueBytes = 1'000'000;  // one text or blob
    std::int64_t extraTextBytes = 64'000'000;  // texts of one query beyond the file's size
    std::int64_t maxWorkSteps = 400'000'000;  // SQLite virtual-machine instructions
};

// Rows of one query. Valid until the database is closed; afterwards next() is false.
class SQLiteCursor {
public:
    explicit SQLiteCursor(std::shared_ptr<SQLiteStatementHandle> statement);
    ~SQLiteCursor();
    SQLiteCursor(const SQLiteCursor&) = delete;
    SQLiteCursor& operator=(const SQLiteCursor&) = delete;

    // Advances to the next row; true while a row is current. False at the end, and when the query
    // fails or reaches a limit: then error() says why.
    bool next();
    const std::string& error() const;
    // The 32-bit integer value of the named column in the current row; 0 when there is no such
    // column (or no current row).
    std::int32_t intForColumn(std::string_view name) const;
    // The UTF-8 text of the named column; absent for SQL NULL or no such column.
    std::optional<std::string> stringForColumn(std::string_view name) const;
    // The column's position, or −1; case-insensitive.
    int columnIndex(std::string_view name) const;
    // The same reads by a position from columnIndex (−1 reads as a missing column); for loops
    // over many rows, which resolve their names once.
    std::int32_t intAt(int column) const;
    std::optional<std::string> stringAt(int column) const;

private:
    std::shared_ptr<SQLiteStatementHandle> statement_;
    std::vector<std::string> lowerNames_;
    bool hasRow_ = false;
    std::int64_t rows_ = 0;
};

// Either a cursor or the engine's error message.
struct SQLiteQueryResult {
    std::unique_ptr<SQLiteCursor> cursor;
    std::string error;
    explicit operator bool() const { return cursor != nullptr; }
};

class SQLiteDatabase {
public:
    // An absent path gives a private, empty in-memory database.
    explicit SQLiteDatabase(std::optional<std::filesystem::path> path, SQLiteLimits limits = {});
    ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    // Opens read-only. An open handle succeeds at once; a closed one reopens the same path. A
    // missing file, one that is not a database and one that holds views or triggers fail, and
    // lastErrorMessage() says why.
    bool open();
    bool isOpen() const { return db_ != nullptr; }
    // Finalizes outstanding statements and closes the connection; open() may reopen it.
    void close();

    SQLiteQueryResult executeQuery(const std::string& sql, const std::vector<SQLiteArgument>& arguments = {});

    const std::optional<std::filesystem::path>& path() const { return path_; }
    // The last error message of the engine (or of opening).
    const std::string& lastErrorMessage() const { return lastError_; }

private:
    bool refuseUnsafeSchema();

    std::optional<std::filesystem::path> path_;
    SQLiteLimits limits_;
    sqlite3* db_ = nullptr;
    std::int64_t fileBytes_ = 0;
    std::vector<std::weak_ptr<SQLiteStatementHandle>> statements_;
    std::string lastError_;
};
