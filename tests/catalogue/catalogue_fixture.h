#pragma once
// Small SQLite files made on the fly, so each test shows the rows it depends on.

#include <filesystem>
#include <string>

// A fresh directory under the system's temporary directory, removed with the object.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Creates (replacing) a database file from SQL text; fails the test on an SQL error.
void writeDatabase(const std::filesystem::path& file, const std::string& sql);

// The schema of the shipped catalogue with two categories, two maps and three landmarks.
extern const char* const kSmallCatalogueSql;
