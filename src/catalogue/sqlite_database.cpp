#include "catalogue/sqlite_database.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <sqlite3.h>

struct SQLiteStatementHandle {
    sqlite3_stmt* statement = nullptr;
    void finalize() {
        if (statement) sqlite3_finalize(statement);
        statement = nullptr;
    }
    ~SQLiteStatementHandle() { finalize(); }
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
    int n = sqlite3_column_count(statement_->statement);
    lowerNames_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const char* name = sqlite3_column_name(statement_->statement, i);
        lowerNames_.push_back(asciiLower(name ? name : ""));
    }
}

SQLiteCursor::~SQLiteCursor() = default;

bool SQLiteCursor::next() {
    if (!statement_->statement) return hasRow_ = false;
    hasRow_ = sqlite3_step(statement_->statement) == SQLITE_ROW;
    return hasRow_;
}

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
    if (i < 0 || !hasRow_ || !statement_->statement) return 0;
    return sqlite3_column_int(statement_->statement, i);
}

std::optional<std::string> SQLiteCursor::stringAt(int i) const {
    if (i < 0 || !hasRow_ || !statement_->statement) return std::nullopt;
    if (sqlite3_column_type(statement_->statement, i) == SQLITE_NULL) return std::nullopt;
    const unsigned char* text = sqlite3_column_text(statement_->statement, i);
    if (!text) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_->statement, i)));
}

SQLiteDatabase::SQLiteDatabase(std::optional<std::filesystem::path> path) : path_(std::move(path)) {}

SQLiteDatabase::~SQLiteDatabase() { close(); }

bool SQLiteDatabase::open() {
    if (db_) return true;
    // The catalogue is only read; a URI would let a file name smuggle in options, so none is used.
    const std::string target = path_ ? path_->string() : std::string(":memory:");
    int flags = path_ ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(target.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        lastError_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    return true;
}

void SQLiteDatabase::close() {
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
        result.error = lastError_ = raw ? sqlite3_errmsg(db_) : (sqlite3_errcode(db_) == SQLITE_OK ? "empty statement" : sqlite3_errmsg(db_));
        sqlite3_finalize(raw);
        return result;
    }
    auto statement = std::make_shared<SQLiteStatementHandle>();
    statement->statement = raw;
    int placeholders = sqlite3_bind_parameter_count(raw);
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
        if (rc != SQLITE_OK) {
            result.error = lastError_ = sqlite3_errmsg(db_);
            return result;
        }
    }
    std::erase_if(statements_, [](const auto& weak) { return weak.expired(); });
    statements_.push_back(statement);
    result.cursor = std::make_unique<SQLiteCursor>(std::move(statement));
    return result;
}
