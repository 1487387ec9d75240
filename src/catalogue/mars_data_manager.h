#pragma once
// The catalogue loader: opens regions.db from the resource directory, reads categories, maps
// and landmarks, and answers which landmarks belong to a category.
//
// Query failures are not propagated: the engine's message is written as one line to standard
// output (or to the error sink a program sets) and the operation returns an empty list. So are a
// database that does not open or is refused (see sqlite_database.h), a query that reaches one
// of the limits there, and running out of memory while reading. The landmark list is read once and kept for
// the run (also when that first read failed); categories and maps are read afresh every time.
// Used from the main thread; only the creation of shared() is safe across threads.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/location_parser.h"
#include "catalogue/mars_records.h"
#include "catalogue/rover_site.h"
#include "catalogue/sqlite_database.h"

class MarsDataManager {
public:
    static constexpr const char* categoriesStatement = "SELECT * FROM Category ORDER BY indx ASC";
    static constexpr const char* mapsStatement = "SELECT * FROM Map ORDER BY indx ASC";
    static constexpr const char* roverSitesStatement = "SELECT * FROM RoverSite ORDER BY landing_utc ASC";

    // The process-wide loader on the resource directory's "regions.db"; created on first use,
    // exactly once even when two threads ask first.
    static MarsDataManager& shared();

    // A loader that finds its database file through `locateDatabase` (std::nullopt: none, which
    // gives an empty in-memory database). Creation opens the database at once.
    explicit MarsDataManager(std::function<std::optional<std::filesystem::path>()> locateDatabase);

    // Where the failures' lines go instead of standard output (a command-line tool keeps its
    // standard output for results).
    using ErrorSink = std::function<void(const std::string& line)>;
    void setErrorSink(ErrorSink sink);
    void reportError(const std::string& description) const;
    ~MarsDataManager();
    MarsDataManager(const MarsDataManager&) = delete;
    MarsDataManager& operator=(const MarsDataManager&) = delete;

    // The open handle: the present one when it opens (reopening a closed one), else a new one on
    // the located file. Others may close() it at any time; the next call reopens it.
    std::shared_ptr<SQLiteDatabase> openedDatabase();

    // All landmarks in table order; read on the first call, then the same list for the run.
    const std::vector<MarsLandmark>& allLandmarks();

    // The landmarks whose category text is canonically equal to the type of the category at
    // `position` in the indx-ordered category list. Empty for a position outside the list.
    std::vector<MarsLandmark> landmarksInCategory(int position);

    std::vector<MarsCategory> fetchCategories(const std::string& statement,
                                              const std::optional<std::vector<SQLiteArgument>>& arguments = std::nullopt);
    std::vector<MarsMap> fetchMaps(const std::string& statement,
                                   const std::optional<std::vector<SQLiteArgument>>& arguments = std::nullopt);

    // The rover landing sites of the RoverSite table, in landing order. A row that does not
    // check out (see roverSiteFromRow) is left out with a line on standard output; a catalogue
    // without the table gives none. Read afresh every time.
    std::vector<RoverSite> roverSites();

    // Position text to globe coordinates (0, 0 for a malformed text).
    static GlobeCoordinates parseLocation(std::string_view text);

private:
    std::function<std::optional<std::filesystem::path>()> locateDatabase_;
    ErrorSink errorSink_;
    std::shared_ptr<SQLiteDatabase> database;
    std::optional<std::vector<MarsLandmark>> locations;
};
