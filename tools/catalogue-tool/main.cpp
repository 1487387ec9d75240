// catalogue-tool: the landmark catalogue from a terminal.
//   catalogue-tool dump --db FILE            everything the loader reads, as one JSON object
//   catalogue-tool parse-location "TEXT"     a position text in globe coordinates
//   catalogue-tool stats                     landmarks per category of the shipped catalogue
//   catalogue-tool search "TEXT" [--limit N] landmarks found by name, best first, as JSON
//
// Standard output carries only results. A catalogue that is missing, cannot be read or is refused
// (see catalogue/sqlite_database.h) gives one line on standard error naming the file and why,
// nothing on standard output, and exit status 2.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "catalogue/landmark_search_index.h"
#include "catalogue/location_parser.h"
#include "catalogue/mars_data_manager.h"
#include "platform/commandline/cli_command_line.h"

namespace {

using Json = nlohmann::ordered_json;

Json text(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }

Json landmarkJson(const MarsLandmark& l) {
    return {{"index", l._index()},
            {"category", text(l._category())},
            {"location", text(l._location())},
            {"size", text(l._size())},
            {"namedFor", text(l._namedFor())},
            {"type", text(l._type())},
            {"namedIn", text(l._namedIn())},
            {"feature", text(l._feature())},
            {"longDescription", text(l._longDescription())},
            {"imageName", text(l._imageName())},
            {"latitude", l._latitude()},
            {"longitude", l._longitude()}};
}

// JSON text on one line. Texts from the database that are not valid UTF-8 keep their valid
// parts; each invalid byte becomes U+FFFD, so the line always parses.
std::string jsonText(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

void printJson(const Json& json) { std::printf("%s\n", jsonText(json).c_str()); }

constexpr int kRefused = 2;

// The loader's failures, kept for one line on standard error instead of lines on standard output.
class Failures {
public:
    explicit Failures(MarsDataManager& loader) : loader_(loader) {
        loader.setErrorSink([this](const std::string& line) {
            if (first_.empty()) first_ = line;
        });
    }
    ~Failures() { loader_.setErrorSink({}); }
    Failures(const Failures&) = delete;
    Failures& operator=(const Failures&) = delete;
    // Writes the first failure as the tool's one line and returns the exit status, or none.
    std::optional<int> report(const std::string& file) const {
        if (first_.empty()) return std::nullopt;
        std::fprintf(stderr, "catalogue-tool: %s: %s\n", file.c_str(), first_.c_str());
        return kRefused;
    }

private:
    MarsDataManager& loader_;
    std::string first_;
};

// The loader's database open, or the line saying why not.
std::optional<int> refusedDatabase(MarsDataManager& loader, const std::string& shownAs) {
    const std::shared_ptr<SQLiteDatabase> database = loader.openedDatabase();
    if (database->open()) return std::nullopt;
    std::fprintf(stderr, "catalogue-tool: %s: %s\n", shownAs.c_str(), database->lastErrorMessage().c_str());
    return kRefused;
}

std::string sharedCatalogueName() {
    const std::shared_ptr<SQLiteDatabase> database = MarsDataManager::shared().openedDatabase();
    return database->path() ? database->path()->string() : "regions.db";
}

int dump(const std::string& file) {
    MarsDataManager loader([file] { return std::optional<std::filesystem::path>(file); });
    const Failures failures(loader);
    if (const auto status = refusedDatabase(loader, file)) return *status;
    const auto categories = loader.fetchCategories(MarsDataManager::categoriesStatement);
    const auto maps = loader.fetchMaps(MarsDataManager::mapsStatement);
    loader.allLandmarks();  // read whatever the categories are, as the app does on start-up

    // Written as text piece by piece: a document tree of every landmark would take several times
    // the memory the landmarks themselves take.
    std::string json = R"({"categories":[)";
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const MarsCategory& category = categories[i];
        json += (i ? "," : "") + jsonText({{"index", category._index},
                                           {"type", text(category._type)},
                                           {"displayType", text(category._displayType)}});
    }
    json += R"(],"maps":[)";
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const MarsMap& map = maps[i];
        json += (i ? "," : "") + jsonText({{"index", map._index},
                                           {"type", text(map._type)},
                                           {"displayType", text(map._displayType)},
                                           {"fileName", text(map._fileName)}});
    }
    json += R"(],"landmarksByCategory":[)";
    for (std::size_t i = 0; i < categories.size(); ++i) {
        json += i ? ",[" : "[";
        bool first = true;
        for (const MarsLandmark& landmark : loader.landmarksInCategory(static_cast<int>(i))) {
            json += (first ? "" : ",") + jsonText(landmarkJson(landmark));
            first = false;
        }
        json += "]";
    }
    json += "]}";
    if (const auto status = failures.report(file)) return *status;
    std::printf("%s\n", json.c_str());
    return 0;
}

int parseLocation(const std::string& position) {
    const auto parsed = parseLocationText(position);
    if (!parsed) printJson({{"malformed", true}});
    else printJson({{"latitude", parsed->latitude}, {"longitude", parsed->longitude}});
    return 0;
}

int stats() {
    MarsDataManager& loader = MarsDataManager::shared();
    const Failures failures(loader);
    if (const auto status = refusedDatabase(loader, sharedCatalogueName())) return *status;
    auto categories = loader.fetchCategories(MarsDataManager::categoriesStatement);
    std::string table;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        std::size_t n = loader.landmarksInCategory(static_cast<int>(i)).size();
        table += fmt::format("{:<20} {:>5}\n", categories[i]._displayType.value_or("(untitled)"), n);
    }
    table += fmt::format("{:<20} {:>5}\n", "All landmarks", loader.allLandmarks().size());
    if (const auto status = failures.report(sharedCatalogueName())) return *status;
    std::fputs(table.c_str(), stdout);
    return 0;
}

int search(const std::string& typed, std::size_t limit) {
    const Failures failures(MarsDataManager::shared());
    if (const auto status = refusedDatabase(MarsDataManager::shared(), sharedCatalogueName())) return *status;
    const LandmarkSearchIndex index(MarsDataManager::shared());
    if (const auto status = failures.report(sharedCatalogueName())) return *status;
    Json results = Json::array();
    for (const LandmarkSearchResult& r : index.search(typed, limit)) {
        results.push_back({{"index", r.index},
                           {"feature", r.feature},
                           {"type", text(r.type)},
                           {"category", text(r.category)},
                           {"score", r.score}});
    }
    printJson(results);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto app = platform::commandline::makeApp("catalogue-tool", "The Areolux landmark catalogue from a terminal.");
    std::string database, position;
    CLI::App* dumpCommand = app->add_subcommand("dump", "Everything the loader reads, as one JSON object");
    dumpCommand->add_option("--db", database, "The catalogue database (regions.db)")->type_name("FILE")->required();
    CLI::App* parseCommand = app->add_subcommand("parse-location", "A position text in globe coordinates, as JSON");
    parseCommand->add_option("TEXT", position, "A position such as \"5.37S, 137.81E\"")->required();
    CLI::App* statsCommand = app->add_subcommand("stats", "Landmarks per category of the shipped catalogue");
    std::string searchText;
    std::size_t limit = 10;
    CLI::App* searchCommand =
        app->add_subcommand("search", "Landmarks of the shipped catalogue found by name, best first, as JSON");
    searchCommand->add_option("TEXT", searchText, "A name or part of one; case, accents, punctuation and typos forgiven")
        ->required();
    searchCommand->add_option("--limit", limit, "The most results to print (default 10)")
        ->type_name("N")
        ->check(CLI::Range(std::size_t{1}, std::size_t{1'000'000}));

    if (const auto status = platform::commandline::parse(*app, argc, argv)) return *status;
    if (dumpCommand->parsed()) return dump(database);
    if (parseCommand->parsed()) return parseLocation(position);
    if (statsCommand->parsed()) return stats();
    if (searchCommand->parsed()) return search(searchText, limit);
    return platform::commandline::usageError(*app, "a command is needed: dump, parse-location, stats or search");
}
