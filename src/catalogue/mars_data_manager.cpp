/*
 * Reads the catalogue's tables through one shared database handle and turns each row into a
 * record. Every read goes through fetchRecords, which takes the handle from openedDatabase
 * (reopening or recreating it), runs one statement and builds one record per cursor row. On any
 * failure it sends one line to reportError and yields an empty list. Landmarks are cached in
 * `locations` after the first allLandmarks call, even when that list came back empty. Categories,
 * maps and rover sites are queried anew on every call. Error lines go to the sink given to
 * setErrorSink, or else to standard output.
 */
#include "catalogue/mars_data_manager.h"

#include <climits>
#include <cstdio>

#include "catalogue/canonical_text.h"
#include "platform/resources/resource_directory.h"

namespace {

constexpr const char* landmarksStatement = "SELECT * from Location";

// Line breaks in an engine message become spaces so each failure stays a single output line. The
// flush makes the line appear at once even when standard output is a buffered pipe.
void printErrorLine(const std::string& description) {
    std::string line = description;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Example: indx 1 gives _index 0, and indx 0 gives −1.
std::int32_t indexFromIndx(std::int32_t indx) {
    // indx − 1 cannot be represented for the smallest integer; keep it rather than overflow.
    return indx == INT32_MIN ? INT32_MIN : indx - 1;
}

// The Location columns, resolved by name once per query.
struct LocationColumns {
    explicit LocationColumns(const SQLiteCursor& rows)
        : indx(rows.columnIndex("indx")), category(rows.columnIndex("category")), location(rows.columnIndex("location")),
          size(rows.columnIndex("size")), namedFor(rows.columnIndex("named_for")), type(rows.columnIndex("type")),
          namedIn(rows.columnIndex("named_in")), feature(rows.columnIndex("feature")),
          longDescription(rows.columnIndex("long_description")), imageName(rows.columnIndex("image_name")) {}
    int indx, category, location, size, namedFor, type, namedIn, feature, longDescription, imageName;
};

// The position stays 0, 0 when the row has no location text. parseLocation also gives 0, 0 for a
// malformed one. Each row gets a fresh random id, so reading the same row twice yields landmarks
// that compare unequal.
MarsLandmark landmarkFromRow(const SQLiteCursor& row, const LocationColumns& c) {
    MarsLandmarkTexts texts{row.stringAt(c.category), row.stringAt(c.location),        row.stringAt(c.size),
                            row.stringAt(c.namedFor), row.stringAt(c.type),            row.stringAt(c.namedIn),
                            row.stringAt(c.feature),  row.stringAt(c.longDescription), row.stringAt(c.imageName)};
    GlobeCoordinates position;
    if (texts.location) position = MarsDataManager::parseLocation(*texts.location);
    return MarsLandmark(platform::Uuid::random(), indexFromIndx(row.intAt(c.indx)), std::move(texts),
                        position.latitude, position.longitude);
}

constexpr const char* kOutOfMemory = "There is not enough memory to read the catalogue";

// The records of every row of a query; none when the database does not open, the query fails or
// stops at a limit, or memory runs out (each reported as one line).
template <typename Record, typename MakeRecord>
std::vector<Record> fetchRecords(MarsDataManager& loader, const std::string& statement,
                                 const std::vector<SQLiteArgument>& arguments, MakeRecord make) {
    // The catch also covers allocations made while building records and while growing the list,
    // not only those made by the query.
    try {
        std::shared_ptr<SQLiteDatabase> database = loader.openedDatabase();
        // An error line is written only when the handle has a path; when no file was located, the
        // list is empty without any report.
        if (!database || !database->open()) {
            if (database && database->path())
                loader.reportError("Cannot read " + database->path()->string() + ": " + database->lastErrorMessage());
            return {};
        }
        SQLiteQueryResult query = database->executeQuery(statement, arguments);
        if (!query) {
            loader.reportError(query.error);
            return {};
        }
        std::vector<Record> records;
        while (query.cursor->next()) records.push_back(make(*query.cursor));
        if (!query.cursor->error().empty()) {
            loader.reportError(query.cursor->error());
            return {};
        }
        return records;
    } catch (const std::bad_alloc&) {
        loader.reportError(kOutOfMemory);
        return {};
    }
}

}  // namespace

MarsDataManager& MarsDataManager::shared() {
    // A function-local static is initialised once even under concurrent first calls; the lambda
    // runs each time openedDatabase needs a fresh handle.
    static MarsDataManager instance([] { return platform::ResourceDirectory::main().find("regions", "db"); });
    return instance;
}

MarsDataManager::MarsDataManager(std::function<std::optional<std::filesystem::path>()> locateDatabase)
    : locateDatabase_(std::move(locateDatabase)) {
    // The result is ignored; a file that fails to open is reported only by the first read that
    // uses it.
    openedDatabase();
}

MarsDataManager::~MarsDataManager() {
    // Only the handle is closed; anyone else holding the shared_ptr keeps a closed object, which
    // their next openedDatabase call replaces or reopens.
    if (database) database->close();
}

void MarsDataManager::setErrorSink(ErrorSink sink) { errorSink_ = std::move(sink); }

void MarsDataManager::reportError(const std::string& description) const {
    if (errorSink_) errorSink_(description);
    else printErrorLine(description);
}

std::shared_ptr<SQLiteDatabase> MarsDataManager::openedDatabase() {
    if (database && database->open()) return database;
    auto fresh = std::make_shared<SQLiteDatabase>(locateDatabase_ ? locateDatabase_() : std::nullopt);
    // The handle is stored even when it failed to open, so the next call tries open() on it again
    // before locating a new file.
    fresh->open();  // a failure shows in every later operation, which then returns empty lists
    database = fresh;
    return database;
}

const std::vector<MarsLandmark>& MarsDataManager::allLandmarks() {
    // Once set, even to an empty list after a failed read, the table is never read again for this
    // loader.
    if (locations) return *locations;
    // The columns are resolved from the first row because a cursor exists only inside
    // fetchRecords; with no rows they are never resolved. The lambda holds `columns` by reference,
    // which is fine because it runs only during this call.
    std::optional<LocationColumns> columns;
    locations = fetchRecords<MarsLandmark>(*this, landmarksStatement, {}, [&columns](const SQLiteCursor& row) {
        if (!columns) columns.emplace(row);
        return landmarkFromRow(row, *columns);
    });
    return *locations;
}

std::vector<MarsLandmark> MarsDataManager::landmarksInCategory(int position) {
    // The category list is queried again on each call, so `position` always refers to the current
    // indx order.
    std::vector<MarsCategory> categories = fetchCategories(categoriesStatement);
    if (position < 0 || static_cast<std::size_t>(position) >= categories.size()) return {};
    const OptionalText& type = categories[static_cast<std::size_t>(position)]._type;
    if (!type) return {};
    const std::vector<MarsLandmark>& all = allLandmarks();
    try {
        // Matches are first collected as pointers so the result can be reserved at its exact size
        // before copying. Copies are cheap because landmarks share their texts.
        std::vector<const MarsLandmark*> members;
        members.reserve(all.size());
        for (const MarsLandmark& landmark : all)
            if (landmark._category() && canonicallyEqual(*landmark._category(), *type)) members.push_back(&landmark);
        std::vector<MarsLandmark> result;
        result.reserve(members.size());
        for (const MarsLandmark* landmark : members) result.push_back(*landmark);
        return result;
    } catch (const std::bad_alloc&) {
        reportError(kOutOfMemory);
        return {};
    }
}

std::vector<MarsCategory> MarsDataManager::fetchCategories(const std::string& statement,
                                                           const std::optional<std::vector<SQLiteArgument>>& arguments) {
    // Absent arguments mean the statement is run with no bound parameters.
    return fetchRecords<MarsCategory>(*this, statement, arguments.value_or(std::vector<SQLiteArgument>{}), [](const SQLiteCursor& row) {
        return MarsCategory{platform::Uuid::random(), indexFromIndx(row.intForColumn("indx")),
                            row.stringForColumn("type"), row.stringForColumn("display_type")};
    });
}

std::vector<MarsMap> MarsDataManager::fetchMaps(const std::string& statement,
                                                const std::optional<std::vector<SQLiteArgument>>& arguments) {
    return fetchRecords<MarsMap>(*this, statement, arguments.value_or(std::vector<SQLiteArgument>{}), [](const SQLiteCursor& row) {
        return MarsMap{platform::Uuid::random(), indexFromIndx(row.intForColumn("indx")), row.stringForColumn("type"),
                       row.stringForColumn("display_type"), row.stringForColumn("file_name")};
    });
}

std::vector<RoverSite> MarsDataManager::roverSites() {
    std::vector<std::optional<RoverSite>> rows =
        fetchRecords<std::optional<RoverSite>>(*this, roverSitesStatement, {}, [this](const SQLiteCursor& row) {
            // A row that roverSiteFromRow rejects becomes std::nullopt, with one reported line
            // naming its rover (or "no rover"). These rows are filtered out below, so a bad row
            // never empties the whole list.
            std::optional<RoverSite> site = roverSiteFromRow(
                row.stringForColumn("rover"), row.stringForColumn("site_name"), row.stringForColumn("latitude"),
                row.stringForColumn("longitude_east"), row.stringForColumn("landing_utc"), row.stringForColumn("source"));
            if (!site) reportError("RoverSite: left out a row that is not a usable landing site (" +
                                      row.stringForColumn("rover").value_or("no rover") + ")");
            return site;
        });
    std::vector<RoverSite> sites;
    for (std::optional<RoverSite>& row : rows)
        if (row) sites.push_back(std::move(*row));
    return sites;
}

GlobeCoordinates MarsDataManager::parseLocation(std::string_view text) {
    // Example: "5.37S, 137.81E" gives latitude 5.37 and longitude 227.81. A malformed text gives
    // 0, 0, which cannot be told apart from a real position at 0, 0.
    return parseLocationText(text).value_or(GlobeCoordinates{});
}
