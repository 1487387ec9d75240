// catalogue-tool: the landmark catalogue from a terminal.
//   catalogue-tool dump --db FILE            everything the loader reads, as one JSON object
//   catalogue-tool parse-location "TEXT"     a position text in globe coordinates
//   catalogue-tool stats                     landmarks per category of the shipped catalogue
//   catalogue-tool search "TEXT" [--limit N] landmarks found by name, best first, as JSON
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "catalogue/landmark_search_index.h"
#include "catalogue/location_parser.h"
#include "catalogue/mars_data_manager.h"
#include "json_writer.h"

namespace {

constexpr const char* kUsage =
    "usage: catalogue-tool dump --db FILE | parse-location TEXT | stats | search TEXT [--limit N]";

int usageError(const std::string& message) {
    std::fprintf(stderr, "catalogue-tool: %s\n%s\n", message.c_str(), kUsage);
    return 2;
}

std::string landmarkJson(const MarsLandmark& l) {
    return fmt::format(
        R"({{"index":{},"category":{},"location":{},"size":{},"namedFor":{},"type":{},"namedIn":{},"feature":{},)"
        R"("longDescription":{},"imageName":{},"latitude":{},"longitude":{}}})",
        l._index(), jsonText(l._category()), jsonText(l._location()), jsonText(l._size()), jsonText(l._namedFor()),
        jsonText(l._type()), jsonText(l._namedIn()), jsonText(l._feature()), jsonText(l._longDescription()),
        jsonText(l._imageName()), jsonNumber(l._latitude()), jsonNumber(l._longitude()));
}

int dump(const std::string& file) {
    MarsDataManager loader([file] { return std::optional<std::filesystem::path>(file); });
    auto categories = loader.fetchCategories(MarsDataManager::categoriesStatement);
    auto maps = loader.fetchMaps(MarsDataManager::mapsStatement);
    std::vector<std::vector<MarsLandmark>> byCategory;
    for (std::size_t i = 0; i < categories.size(); ++i) byCategory.push_back(loader.landmarksInCategory(static_cast<int>(i)));

    std::string json = R"({"categories":[)";
    for (std::size_t i = 0; i < categories.size(); ++i)
        json += fmt::format(R"({}{{"index":{},"type":{},"displayType":{}}})", i ? "," : "", categories[i]._index,
                            jsonText(categories[i]._type), jsonText(categories[i]._displayType));
    json += R"(],"maps":[)";
    for (std::size_t i = 0; i < maps.size(); ++i)
        json += fmt::format(R"({}{{"index":{},"type":{},"displayType":{},"fileName":{}}})", i ? "," : "", maps[i]._index,
                            jsonText(maps[i]._type), jsonText(maps[i]._displayType), jsonText(maps[i]._fileName));
    json += R"(],"landmarksByCategory":[)";
    for (std::size_t i = 0; i < byCategory.size(); ++i) {
        json += i ? ",[" : "[";
        for (std::size_t j = 0; j < byCategory[i].size(); ++j) json += (j ? "," : "") + landmarkJson(byCategory[i][j]);
        json += "]";
    }
    json += "]}";
    // The loader's error lines go before; the JSON stands alone on the last line.
    std::printf("%s\n", json.c_str());
    return 0;
}

int parseLocation(const std::string& text) {
    auto parsed = parseLocationText(text);
    if (!parsed) std::printf("{\"malformed\": true}\n");
    else std::printf("{\"latitude\": %s, \"longitude\": %s}\n", jsonNumber(parsed->latitude).c_str(),
                     jsonNumber(parsed->longitude).c_str());
    return 0;
}

int stats() {
    MarsDataManager& loader = MarsDataManager::shared();
    auto categories = loader.fetchCategories(MarsDataManager::categoriesStatement);
    std::size_t total = 0;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        std::size_t n = loader.landmarksInCategory(static_cast<int>(i)).size();
        total += n;
        std::printf("%-20s %5zu\n", categories[i]._displayType.value_or("(untitled)").c_str(), n);
    }
    std::printf("%-20s %5zu\n", "All landmarks", loader.allLandmarks().size());
    return 0;
}

// The arguments after "search": one TEXT and an optional --limit N (N ≥ 1), in any order.
int search(const std::vector<std::string>& args) {
    std::optional<std::string> text;
    std::size_t limit = 10;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--limit") {
            if (i + 1 == args.size()) return usageError("--limit needs a value");
            const std::string& value = args[++i];
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), limit);
            if (error != std::errc() || end != value.data() + value.size() || limit == 0)
                return usageError("bad value for --limit: '" + value + "'");
        } else if (args[i].starts_with("--")) {
            return usageError("unknown option '" + args[i] + "'");
        } else if (text) {
            return usageError("search needs exactly one TEXT");
        } else {
            text = args[i];
        }
    }
    if (!text) return usageError("search needs exactly one TEXT");

    const LandmarkSearchIndex index(MarsDataManager::shared());
    std::string json = "[";
    for (const LandmarkSearchResult& r : index.search(*text, limit))
        json += fmt::format(R"({}{{"index":{},"feature":{},"type":{},"category":{},"score":{}}})", json.size() > 1 ? "," : "",
                            r.index, jsonString(r.feature), jsonText(r.type), jsonText(r.category), r.score);
    std::printf("%s]\n", json.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usageError("no command given");
    const std::string command = args[0];
    if (command == "dump") {
        if (args.size() != 3 || args[1] != "--db") return usageError("dump needs exactly --db FILE");
        return dump(args[2]);
    }
    if (command == "parse-location") {
        if (args.size() != 2) return usageError("parse-location needs exactly one TEXT");
        return parseLocation(args[1]);
    }
    if (command == "stats") {
        if (args.size() != 1) return usageError("stats takes no arguments");
        return stats();
    }
    if (command == "search") return search(std::vector<std::string>(args.begin() + 1, args.end()));
    if (command == "--help" || command == "-h") {
        std::printf("%s\n", kUsage);
        return 0;
    }
    return usageError("unknown command '" + command + "'");
}
