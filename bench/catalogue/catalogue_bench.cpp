// The loader against raw SQLite stepping the same query and reading the same columns.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "catalogue/mars_data_manager.h"

namespace fs = std::filesystem;

namespace {

// The shipped catalogue, found under the test resource directory the build defines.
fs::path shippedDatabase() { return fs::path(AREOLUX_TEST_RESOURCE_DIR) / "regions.db"; }

// A 200,000-row catalogue built once per run from the shipped rows, repeated with new numbers.
const fs::path& largeDatabase() {
    // Built on first use and kept for the rest of the process, so every 200k benchmark reads the
    // same file.
    static const fs::path file = [] {
        // The process id in the name keeps concurrent runs from sharing a file; any file left
        // under this name is removed first so the CREATE TABLE statements find no existing tables.
        fs::path p = fs::temp_directory_path() / ("areolux-bench-" + std::to_string(::getpid()) + ".db");
        fs::remove(p);
        sqlite3* db = nullptr;
        sqlite3_open(p.c_str(), &db);
        // Attaching the shipped file lets one SQL batch copy its rows into the new database.
        std::string attach = "ATTACH DATABASE '" + shippedDatabase().string() + "' AS shipped;";
        sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr);
        // n counts k from 0 to 101, so each shipped row appears up to 102 times with indx shifted
        // by k × 1979 (indx 5 becomes 5, 1984, 3963, …); LIMIT stops at 200,000 rows.
        sqlite3_exec(db,
                     "CREATE TABLE Category AS SELECT * FROM shipped.Category;"
                     "CREATE TABLE Map AS SELECT * FROM shipped.Map;"
                     "CREATE TABLE Location AS SELECT * FROM shipped.Location WHERE 0;"
                     "WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < 101)"
                     " INSERT INTO Location SELECT indx + k * 1979, category, location, size, named_for, type, named_in,"
                     " feature, long_description, image_name FROM shipped.Location, n LIMIT 200000;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // The lambda captures nothing, so it rebuilds the same path from the same process id.
        std::atexit([] { fs::remove(fs::temp_directory_path() / ("areolux-bench-" + std::to_string(::getpid()) + ".db")); });
        return p;
    }();
    return file;
}

// Wraps a fixed path as the path-returning function the loader's constructor takes.
std::function<std::optional<fs::path>()> at(fs::path file) {
    return [file] { return std::optional<fs::path>(file); };
}

void loadAll(benchmark::State& state, const fs::path& file) {
    std::size_t rows = 0;
    for (auto _ : state) {
        // A new loader each iteration, so each timed pass includes construction as well as the
        // first allLandmarks call.
        auto loader = std::make_unique<MarsDataManager>(at(file));
        rows = loader->allLandmarks().size();
        benchmark::DoNotOptimize(rows);
        state.PauseTiming();  // freeing the list is not part of loading it
        loader.reset();
        state.ResumeTiming();
    }
    // Rows of the last pass times iterations; each pass reads the same file, so the count does not
    // change.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows));
}

void rawSteps(benchmark::State& state, const fs::path& file) {
    const char* columns[] = {"indx", "category", "location", "size", "named_for", "type", "named_in", "feature",
                             "long_description", "image_name"};
    std::size_t rows = 0;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * from Location", -1, &st, nullptr);
        // Each wanted column's position is looked up by name once per pass, ignoring case.
        int index[10];
        for (int c = 0; c < 10; ++c)
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                if (sqlite3_stricmp(sqlite3_column_name(st, i), columns[c]) == 0) index[c] = i;
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // indx is read as an integer and the other nine as text with its byte length, matching
            // the columns the loader reads.
            benchmark::DoNotOptimize(sqlite3_column_int(st, index[0]));
            for (int c = 1; c < 10; ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(st, index[c]));
                benchmark::DoNotOptimize(sqlite3_column_bytes(st, index[c]));
            }
            ++rows;
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows));
}

void BM_AllLandmarks_Shipped(benchmark::State& s) { loadAll(s, shippedDatabase()); }
void BM_RawSQLite_Shipped(benchmark::State& s) { rawSteps(s, shippedDatabase()); }
void BM_AllLandmarks_200k(benchmark::State& s) { loadAll(s, largeDatabase()); }
void BM_RawSQLite_200k(benchmark::State& s) { rawSteps(s, largeDatabase()); }
BENCHMARK(BM_AllLandmarks_Shipped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSQLite_Shipped)->Unit(benchmark::kMicrosecond);
// The larger file's passes take milliseconds, so a two-second minimum gives enough iterations.
BENCHMARK(BM_AllLandmarks_200k)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawSQLite_200k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LandmarksInCategory_Craters(benchmark::State& state) {
    MarsDataManager loader(at(shippedDatabase()));
    // One full load before the loop keeps it out of the timed filter.
    loader.allLandmarks();
    for (auto _ : state) benchmark::DoNotOptimize(loader.landmarksInCategory(0));
}
BENCHMARK(BM_LandmarksInCategory_Craters)->Unit(benchmark::kMicrosecond);

void BM_ParseLocation(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(MarsDataManager::parseLocation("5.37S, 137.81E"));
}
BENCHMARK(BM_ParseLocation);

// The same coordinates with a degree sign, a multi-byte character in UTF-8.
void BM_ParseLocation_NonAscii(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(MarsDataManager::parseLocation("5.37\u00b0S, 137.81\u00b0E"));
}
BENCHMARK(BM_ParseLocation_NonAscii);

}  // namespace
