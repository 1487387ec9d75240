/*
 * Reads the whole gazetteer file into memory and parses it with the shared parseGazetteer. It then
 * copies each row into the local GazetteerFeature. An open or parse failure becomes an error text
 * that names the file.
 */
#include "gazetteer.h"

#include "regions-sql/gazetteer_table.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace assets {

Loaded<std::vector<GazetteerFeature>> readGazetteer(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fmt::format("cannot open gazetteer {}", file.string());
    std::stringstream text;
    text << in.rdbuf();
    GazetteerReadResult table = parseGazetteer(text.str());
    if (!table.error.empty()) return fmt::format("{}: {}", file.string(), table.error);
    std::vector<GazetteerFeature> features;
    for (const ::GazetteerFeature& row : table.features)
        features.push_back({row.name, row.code, row.latitude, row.longitudeEast, row.diameterKm.value_or(0.0)});
    return features;
}

}  // namespace assets
