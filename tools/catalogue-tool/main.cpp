// catalogue-tool: the landmark catalogue from a terminal.
//   catalogue-tool dump --db FILE            everything the loader reads, as one JSON object
//   catalogue-tool parse-location "TEXT"     a position text in globe coordinates
//   catalogue-tool stats                     landmarks per category of the shipped catalogue
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

// One line of JSON. Texts from the database that are not valid UTF-8 keep their valid parts;
// each invalid byte becomes U+FFFD, so the line always parses.
void printJson(const Json& json) {
    std::printf("%s\n", json.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
}

int dump(const std::string& file) {
    MarsDataManager loader([file] { return std::optional<std::filesystem::path>(file); });
    const auto categories = loader.fetchCategories(MarsDataManager::categoriesStatement);
    const auto maps = loader.fetchMaps(MarsDataManager::mapsStatement);

    Json json = {{"categories", Json::array()}, {"maps", Json::array()}, {"landmarksByCategory", Json::array()}};
    for (const MarsCategory& category : categories) {
        json["categories"].push_back(
            {{"index", category._index}, {"type", text(category._type)}, {"displayType", text(category._displayType)}});
    }
    for (const MarsMap& map : maps) {
        json["maps"].push_back({{"index", map._index},
                                {"type", text(map._type)},
                                {"displayType", text(map._displayType)},
                                {"fileName", text(map._fileName)}});
    }
    for (std::size_t i = 0; i < categories.size(); ++i) {
        Json landmarks = Json::array();
        for (const MarsLandmark& landmark : loader.landmarksInCategory(static_cast<int>(i)))
            landmarks.push_back(landmarkJson(landmark));
        json["landmarksByCategory"].push_back(std::move(landmarks));
    }
    // The loader's error lines go before; the JSON stands alone on the last line.
    printJson(json);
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
    auto categories = loader.fetchCategories(MarsDataManager::categoriesStatement);
    for (std::size_t i = 0; i < categories.size(); ++i) {
        std::size_t n = loader.landmarksInCategory(static_cast<int>(i)).size();
        std::printf("%-20s %5zu\n", categories[i]._displayType.value_or("(untitled)").c_str(), n);
    }
    std::printf("%-20s %5zu\n", "All landmarks", loader.allLandmarks().size());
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

    if (const auto status = platform::commandline::parse(*app, argc, argv)) return *status;
    if (dumpCommand->parsed()) return dump(database);
    if (parseCommand->parsed()) return parseLocation(position);
    if (statsCommand->parsed()) return stats();
    return platform::commandline::usageError(*app, "a command is needed: dump, parse-location or stats");
}
