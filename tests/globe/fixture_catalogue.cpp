/*
 * Builds a throwaway SQLite catalogue file for each test fixture and exposes it through a
 * MarsDataManager. The constructor creates the three tables, runs either the default rows or the
 * caller's INSERT statements, and closes the database. It then passes the manager a lambda that
 * always returns that file's path. The destructor drops the manager before deleting the file.
 * makeLandmark builds records in memory without any database.
 */
#include "fixture_catalogue.h"

#include <sqlite3.h>

#include <atomic>
#include <stdexcept>

#include <unistd.h>

namespace globe::testing {

namespace {

// The caller's rowsSql is appended after this schema, so it must insert only and not create these
// tables again.
constexpr const char* tables = R"sql(
CREATE TABLE Category (indx INTEGER, type TEXT, display_type TEXT);
CREATE TABLE Map (indx INTEGER, type TEXT, display_type TEXT, file_name TEXT);
CREATE TABLE Location (indx INTEGER, category TEXT, location TEXT, size TEXT, named_for TEXT, type TEXT,
                       named_in TEXT, feature TEXT, long_description TEXT, image_name TEXT);
)sql";

constexpr const char* rows = R"sql(
INSERT INTO Category VALUES (1, 'craters', 'Craters'), (2, 'valles', 'Valles'), (3, 'empty', 'Empty');
INSERT INTO Map VALUES (1, 'mola', 'Elevation', 'no-such-map'), (2, 'plain', 'Plain', NULL);
INSERT INTO Location VALUES
  (1, 'craters', '0.0N, 90.0W', '10 km', 'zero', 'Crater', '2000', 'Equator Zero', 'On the equator.', 'equator-zero.jpg'),
  (2, 'craters', '90.0S, 90.0W', '5 km', NULL, 'Crater', NULL, 'South Pole Crater', NULL, NULL),
  (3, 'craters', '20.0S, 80.0W', '7 km', NULL, 'Crater', NULL, 'Front Crater', NULL, NULL),
  (4, 'craters', '10.0N, 40.0E', '3 km', NULL, 'Crater', NULL, NULL, NULL, NULL),
  (11, 'valles', '0.0N, 90.0E', '900 km', NULL, 'Vallis', NULL, 'Far Vallis', 'Far away.', NULL);
)sql";

}  // namespace

FixtureCatalogue::FixtureCatalogue() : FixtureCatalogue(rows) {}

FixtureCatalogue::FixtureCatalogue(const std::string& rowsSql)
{
    // The process id keeps concurrent test processes apart, and the atomic counter keeps fixtures
    // in one process apart. For example, the second fixture in process 1234 gets
    // globe-fixture-1234-1.db.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("globe-fixture-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".db");
    // A leftover file with the same name would make the CREATE TABLE statements fail, so it is
    // deleted first.
    std::filesystem::remove(path_);
    sqlite3* db = nullptr;
    if (sqlite3_open(path_.c_str(), &db) != SQLITE_OK) {
        // sqlite3_open can hand back a handle even when it fails, and that handle still needs
        // closing.
        sqlite3_close(db);
        throw std::runtime_error("cannot create the fixture catalogue");
    }
    char* error = nullptr;
    const std::string script = std::string(tables) + rowsSql;
    const int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
    // The text is copied here because sqlite3_free releases the buffer on the next line.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        throw std::runtime_error("fixture catalogue: " + message);
    }
    // The lambda captures a copy of the path rather than this.
    const std::filesystem::path file = path_;
    catalogue_ = std::make_unique<MarsDataManager>([file] { return std::optional<std::filesystem::path>(file); });
}

FixtureCatalogue::~FixtureCatalogue()
{
    // The manager is released first so it lets go of the file before the file is removed.
    catalogue_.reset();
    std::error_code ignored;
    // This overload reports errors through the error_code, so the destructor never throws.
    std::filesystem::remove(path_, ignored);
}

MarsLandmark makeLandmark(int index, double latitude, double longitude, std::optional<std::string> feature)
{
    MarsLandmarkTexts texts;
    // Every landmark made here is in the "craters" category.
    texts.category = "craters";
    texts.feature = std::move(feature);
    return MarsLandmark(platform::Uuid::random(), index, std::move(texts), latitude, longitude);
}

}  // namespace globe::testing
