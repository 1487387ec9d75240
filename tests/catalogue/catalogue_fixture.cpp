/*
 * Implements the catalogue test helpers: a temporary directory named from the process id and a
 * counter, a function that builds an SQLite file from SQL text, and the SQL for a small catalogue
 * whose rows include nulls and out-of-order indices.
 */
#include "catalogue_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <unistd.h>

namespace fs = std::filesystem;

TemporaryDirectory::TemporaryDirectory() {
    // Process id plus an atomic counter keeps names apart across objects and concurrent test
    // processes.
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("areolux-catalogue-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears anything left under the same name before use.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TemporaryDirectory::~TemporaryDirectory() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void writeDatabase(const fs::path& file, const std::string& sql) {
    // Removing the file first runs the SQL on an empty database, so CREATE TABLE meets no old
    // tables.
    fs::remove(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it, and checked after sqlite3_close.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

const char* const kSmallCatalogueSql = R"sql(
CREATE TABLE Category (indx INTEGER, type TEXT, display_type TEXT);
CREATE TABLE Map (indx INTEGER, type TEXT, display_type TEXT, file_name TEXT);
CREATE TABLE Location (indx INTEGER, category TEXT, location TEXT, size TEXT, named_for TEXT, type TEXT,
                       named_in TEXT, feature TEXT, long_description TEXT, image_name TEXT);
INSERT INTO Category VALUES (2, 'valles', 'Valles'), (1, 'craters', 'Craters');
INSERT INTO Map VALUES (1, 'elevation', 'MOLA Elevation', 'mola_elevation'), (2, 'relief', 'Shaded Relief', 'shaded_relief');
INSERT INTO Location VALUES
  (635, 'craters', '5.37S, 137.81E', '154.1 km', 'Walter F. Gale', 'Crater', '1991', 'Gale', 'A crater.', 'gale.jpg'),
  (1852, 'valles', '14.01S, 301.41E', NULL, NULL, 'Vallis', '1973', 'Valles Marineris', NULL, NULL),
  (7, 'craters', NULL, NULL, NULL, 'Crater', NULL, NULL, NULL, NULL);
)sql";
