/*
 * Wraps a SQLite connection and its statements for reading an outside catalogue file. open checks
 * the path, opens the file read-only with defensive settings and engine limits, and then refuses a
 * schema that holds views or triggers. executeQuery prepares and binds a statement inside a shared
 * SQLiteStatementHandle, which the database keeps as a weak pointer so that close can finalize it,
 * and which the returned SQLiteCursor owns. While stepping and reading, the cursor enforces the
 * per-query budgets: rows are counted in next, work is counted by a progress handler installed
 * only around each step, and text bytes are charged in stringAt. The first limit reached stores
 * its sentence in the handle, and reads return nothing after that.
 */
#include "catalogue/sqlite_database.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <system_error>

#include <fmt/core.h>
#include <sqlite3.h>

namespace {

// SQLite calls the progress handler once every this many virtual-machine instructions.
constexpr int kInstructionsPerTick = 1000;

// "1 MB", "64 MB", "1.5 KB": decimal units, at most one decimal.
std::string byteSize(std::int64_t bytes) {
    // One decimal, with ".0" dropped: 1,500 bytes gives "1.5 KB" and 64,000,000 gives "64 MB".
    const auto scaled = [](double value, const char* unit) {
        std::string number = fmt::format("{:.1f}", value);
        if (number.ends_with(".0")) number.resize(number.size() - 2);
        return number + " " + unit;
    };
    if (bytes >= 1'000'000) return scaled(double(bytes) / 1e6, "MB");
    if (bytes >= 1'000) return scaled(double(bytes) / 1e3, "KB");
    return std::to_string(bytes) + " bytes";
}

}  // namespace

// A statement and what it has cost so far.
struct SQLiteStatementHandle {
    sqlite3_stmt* statement = nullptr;
    SQLiteLimits limits;
    // Starts at the file size plus extraTextBytes for each query, and stringAt subtracts every
    // text it returns.
    std::int64_t textBudget = 0;  // bytes of text the query may still read
    std::int64_t ticks = 0;       // progress-handler calls while stepping
    std::string error;            // why the query stopped early; empty while it runs

    // Clearing the pointer means the handle is finalized only once when close is followed by the
    // destructor.
    void finalize() {
        if (statement) sqlite3_finalize(statement);
        statement = nullptr;
    }
    ~SQLiteStatementHandle() { finalize(); }

    static int progress(void* self) {
        auto* handle = static_cast<SQLiteStatementHandle*>(self);
        // Each call stands for kInstructionsPerTick instructions. With the default 400,000,000
        // steps, calls up to 400,000 pass and the 400,001st interrupts.
        if (++handle->ticks * kInstructionsPerTick <= handle->limits.maxWorkSteps) return 0;
        handle->error = fmt::format("the query takes more than {} million steps of work, the most the catalogue "
                                    "allows one query",
                                    handle->limits.maxWorkSteps / 1'000'000);
        // A non-zero return makes sqlite3_step stop with an interrupt. next keeps this sentence
        // because it writes its own error only when the handle's error is empty.
        return 1;  // interrupts the statement
    }
};

namespace {

std::string asciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool equalsIgnoringCase(std::string_view lowerName, std::string_view name) {
    if (lowerName.size() != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerName[i]) return false;
    }
    return true;
}

}  // namespace

SQLiteCursor::SQLiteCursor(std::shared_ptr<SQLiteStatementHandle> statement) : statement_(std::move(statement)) {
    // Names are lowered once here, so columnIndex has to fold only the caller's name.
    int n = sqlite3_column_count(statement_->statement);
    lowerNames_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const char* name = sqlite3_column_name(statement_->statement, i);
        lowerNames_.push_back(asciiLower(name ? name : ""));
    }
}

SQLiteCursor::~SQLiteCursor() = default;

bool SQLiteCursor::next() {
    SQLiteStatementHandle& handle = *statement_;
    // Once close has finalized the statement or a limit has been hit, the statement is not stepped
    // again.
    if (!handle.statement || !handle.error.empty()) return hasRow_ = false;
    sqlite3* db = sqlite3_db_handle(handle.statement);
    // The handler belongs to the connection, which several cursors share. It is set for this
    // handle just before the step and removed just after, so one cursor's work is never charged to
    // another.
    sqlite3_progress_handler(db, kInstructionsPerTick, &SQLiteStatementHandle::progress, &handle);
    const int rc = sqlite3_step(handle.statement);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    hasRow_ = rc == SQLITE_ROW;
    // Only rows actually produced are counted; by default the 750,001st row sets the error and is
    // not exposed.
    if (hasRow_ && ++rows_ > handle.limits.maxRowsPerQuery) {
        handle.error = fmt::format("the query returns more than {} rows, the most the catalogue reads from one table",
                                   handle.limits.maxRowsPerQuery);
        return hasRow_ = false;
    }
    // SQLITE_TOOBIG comes from the length limit set in open, and any other failure takes the
    // engine's message.
    if (!hasRow_ && rc != SQLITE_DONE && handle.error.empty()) {
        handle.error = rc == SQLITE_TOOBIG ? "a value is larger than the " + byteSize(handle.limits.maxValueBytes) +
                                                 " one text of the catalogue may hold"
                                           : sqlite3_errmsg(db);
    }
    return hasRow_;
}

const std::string& SQLiteCursor::error() const { return statement_->error; }

int SQLiteCursor::columnIndex(std::string_view name) const {
    for (std::size_t i = 0; i < lowerNames_.size(); ++i)
        if (equalsIgnoringCase(lowerNames_[i], name)) return static_cast<int>(i);
    return -1;
}

std::int32_t SQLiteCursor::intForColumn(std::string_view name) const { return intAt(columnIndex(name)); }

std::optional<std::string> SQLiteCursor::stringForColumn(std::string_view name) const {
    return stringAt(columnIndex(name));
}

std::int32_t SQLiteCursor::intAt(int i) const {
    // Failures read as 0, so a stored 0 and a missing column cannot be told apart.
    if (i < 0 || !hasRow_ || !statement_->statement) return 0;
    return sqlite3_column_int(statement_->statement, i);
}

std::optional<std::string> SQLiteCursor::stringAt(int i) const {
    SQLiteStatementHandle& handle = *statement_;
    // Once a query has hit a limit, no further text is read.
    if (i < 0 || !hasRow_ || !handle.statement || !handle.error.empty()) return std::nullopt;
    // The type is checked first, so SQL NULL gives nothing rather than an empty string.
    if (sqlite3_column_type(handle.statement, i) == SQLITE_NULL) return std::nullopt;
    const unsigned char* text = sqlite3_column_text(handle.statement, i);
    if (!text) return std::nullopt;
    const int bytes = sqlite3_column_bytes(handle.statement, i);
    // The charge is made before the text is returned, so the text that crosses the budget is
    // withheld and every later read is refused through error.
    handle.textBudget -= bytes;
    if (handle.textBudget < 0) {
        // Texts a query reads are stored in the file, unless a generated column makes them up.
        handle.error = "the query's texts come to more than the " +
                       byteSize(handle.limits.extraTextBytes) +
                       " beyond the file's own size that the catalogue reads from one table";
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

SQLiteDatabase::SQLiteDatabase(std::optional<std::filesystem::path> path, SQLiteLimits limits)
    : path_(std::move(path)), limits_(limits) {}

SQLiteDatabase::~SQLiteDatabase() { close(); }

bool SQLiteDatabase::open() {
    // An already open handle returns true without checking the file again.
    if (db_) return true;
    // The catalogue is only read; a URI would let a file name smuggle in options, so none is used.
    const std::string target = path_ ? path_->string() : std::string(":memory:");
    if (path_) {
        std::error_code error;
        const auto status = std::filesystem::status(*path_, error);
        // With an error_code, status does not throw, and a path that cannot be examined reads as
        // missing.
        if (!std::filesystem::exists(status)) {
            lastError_ = "there is no such file";
            return false;
        }
        if (!std::filesystem::is_regular_file(status)) {
            lastError_ = "it is not a file";
            return false;
        }
        // This size is the base of every query's text budget.
        fileBytes_ = static_cast<std::int64_t>(std::filesystem::file_size(*path_, error));
    }
    // Without a path, the database is a private, writable in-memory one.
    int flags = path_ ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY);
    sqlite3* db = nullptr;
    // NOMUTEX drops SQLite's own locking, so the connection must be used by one thread at a time.
    int rc = sqlite3_open_v2(target.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A handle can be allocated even when opening fails, so its message is read before it is
        // closed.
        lastError_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return false;
    }
    // The file is outside input: nothing in it may run code, write, or grow without bound.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // Values longer than this fail with SQLITE_TOOBIG, which next turns into a sentence.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, limits_.maxValueBytes);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 100'000);
    sqlite3_limit(db, SQLITE_LIMIT_COLUMN, 200);
    sqlite3_limit(db, SQLITE_LIMIT_EXPR_DEPTH, 100);
    sqlite3_limit(db, SQLITE_LIMIT_COMPOUND_SELECT, 8);
    sqlite3_limit(db, SQLITE_LIMIT_VDBE_OP, 25'000);
    sqlite3_limit(db, SQLITE_LIMIT_FUNCTION_ARG, 8);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 100);
    sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, 100);
    sqlite3_limit(db, SQLITE_LIMIT_TRIGGER_DEPTH, 1);
    // cell_size_check checks b-tree cell sizes as pages are read, and an mmap_size of 0 keeps
    // reads on ordinary file I/O.
    sqlite3_exec(db, "PRAGMA cell_size_check = ON; PRAGMA mmap_size = 0;", nullptr, nullptr, nullptr);
    // db_ is set before the schema check because executeQuery refuses to run without it.
    db_ = db;
    // A refused file is closed again, leaving the object closed with lastError_ saying why.
    if (!refuseUnsafeSchema()) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    return true;
}

// Reading the schema also shows whether the file is a database at all. Views and triggers run
// SQL that the file brings with it; a catalogue is plain tables.
bool SQLiteDatabase::refuseUnsafeSchema() {
    // ORDER BY type DESC puts 'view' before 'trigger', so a view is the one named when the file
    // holds both.
    SQLiteQueryResult schema =
        executeQuery("SELECT type, name FROM sqlite_schema WHERE type IN ('view', 'trigger') ORDER BY type DESC LIMIT 1");
    // A file that is not a database fails here, when the query is prepared, and lastError_ carries
    // the engine's message.
    if (!schema) return false;
    if (schema.cursor->next()) {
        lastError_ = fmt::format("it holds the {} \"{}\", and a catalogue is read only from plain tables, never "
                                 "through views or triggers",
                                 schema.cursor->stringForColumn("type").value_or("view"),
                                 schema.cursor->stringForColumn("name").value_or(""));
        return false;
    }
    // A step that fails gives no row; the cursor's error is then taken as the reason.
    if (!schema.cursor->error().empty()) {
        lastError_ = schema.cursor->error();
        return false;
    }
    return true;
}

void SQLiteDatabase::close() {
    // Finalizes the statements that cursors still hold, so those cursors' next returns false
    // instead of stepping on a closed connection.
    for (auto& weak : statements_)
        if (auto statement = weak.lock()) statement->finalize();
    statements_.clear();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

SQLiteQueryResult SQLiteDatabase::executeQuery(const std::string& sql, const std::vector<SQLiteArgument>& arguments) {
    SQLiteQueryResult result;
    if (!db_) {
        result.error = lastError_ = "the database is not open";
        return result;
    }
    sqlite3_stmt* raw = nullptr;
    if (sql.size() > static_cast<std::size_t>(INT_MAX) ||
        sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK || !raw) {
        // Prepare can succeed with no statement for text that is empty or only comments; that case
        // is reported as "empty statement".
        result.error = lastError_ = raw ? sqlite3_errmsg(db_) : (sqlite3_errcode(db_) == SQLITE_OK ? "empty statement" : sqlite3_errmsg(db_));
        sqlite3_finalize(raw);
        return result;
    }
    auto statement = std::make_shared<SQLiteStatementHandle>();
    statement->statement = raw;
    statement->limits = limits_;
    // Each query gets its own fresh budget; budgets are not shared between queries.
    statement->textBudget = fileBytes_ + limits_.extraTextBytes;
    int placeholders = sqlite3_bind_parameter_count(raw);
    // Arguments beyond the placeholder count are ignored, and placeholders left without an
    // argument stay unbound, which SQLite reads as NULL.
    for (std::size_t i = 0; i < arguments.size() && static_cast<int>(i) < placeholders; ++i) {
        int position = static_cast<int>(i) + 1;
        int rc = std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::nullptr_t>) return sqlite3_bind_null(raw, position);
                else if constexpr (std::is_same_v<T, std::int64_t>) return sqlite3_bind_int64(raw, position, value);
                else if constexpr (std::is_same_v<T, double>) return sqlite3_bind_double(raw, position, value);
                else return sqlite3_bind_text64(raw, position, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            },
            arguments[i]);
        // Returning here drops the only shared_ptr, whose destructor finalizes the statement.
        if (rc != SQLITE_OK) {
            result.error = lastError_ = sqlite3_errmsg(db_);
            return result;
        }
    }
    // Pruning expired entries keeps statements_ from growing with every finished query.
    std::erase_if(statements_, [](const auto& weak) { return weak.expired(); });
    statements_.push_back(statement);
    result.cursor = std::make_unique<SQLiteCursor>(std::move(statement));
    return result;
}
