#pragma once
// The cleaned gazetteer table (mars-features.csv): one row per current Mars feature name.

#include <optional>
#include <string>
#include <vector>

struct GazetteerFeature {
    std::string name;        // UTF-8, with diacritics
    std::string descriptor;  // singular title-case term: "Crater", "Albedo Feature", "Vallis", ...
    std::string code;        // two-letter IAU descriptor code
    double latitude = 0;     // degrees, planetocentric, positive north
    double longitudeEast = 0;  // degrees east, [0, 360)
    std::optional<double> diameterKm;
    std::optional<int> approvalYear;
    std::string origin;
};

struct GazetteerReadResult {
    std::vector<GazetteerFeature> features;
    std::string error;  // empty on success; otherwise "line N: what is wrong"
};

// Parses RFC 4180 CSV text with the header
// name,descriptor,code,latitude,longitude_east,diameter_km,approval_year,origin.
GazetteerReadResult parseGazetteer(const std::string& csvText);
