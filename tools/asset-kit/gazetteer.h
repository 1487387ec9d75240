#pragma once
// The joined IAU gazetteer table nomenclature/mars-features.csv (RFC 4180, see the data
// README): one record per current Mars feature name.

#include <filesystem>
#include <string>
#include <vector>

#include "source_data.h"

namespace assets {

struct GazetteerFeature {
    std::string name;        // UTF-8
    std::string code;        // 2-letter IAU descriptor code: PL, TA, MO, VA, ...
    double latitudeDeg = 0;  // planetocentric, + north
    double longitudeDeg = 0; // east, 0..360
    double diameterKm = 0;   // 0 when the gazetteer gives no size
};

// Read with the catalogue generator's reader, so both agree on what a valid table is.
Loaded<std::vector<GazetteerFeature>> readGazetteer(const std::filesystem::path& file);

}  // namespace assets
