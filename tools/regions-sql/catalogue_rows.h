#pragma once
// The catalogue's rows, derived from the gazetteer: one category per descriptor present,
// the five map layers, and one location per feature, numbered in name order.

#include <optional>
#include <string>
#include <vector>

#include "gazetteer_table.h"

struct CategoryRow {
    int indx = 0;
    std::string type;         // lower-case plural key, e.g. "craters", "albedo features"
    std::string displayType;  // title, e.g. "Craters"
};

struct MapRow {
    int indx = 0;
    std::string type, displayType, fileName;
};

struct LocationRow {
    int indx = 0;
    std::string category;
    std::string location;                 // "5.37S, 137.81E"
    std::optional<std::string> size;      // "154.1 km"
    std::optional<std::string> namedFor;  // origin of the name
    std::string type;                     // descriptor, e.g. "Crater"
    std::optional<std::string> namedIn;   // approval year
    std::string feature;                  // the name
    std::string longDescription;
    std::optional<std::string> imageName;  // "<slug>.jpg" for features that get a picture
};

struct CatalogueRows {
    std::vector<CategoryRow> categories;
    std::vector<MapRow> maps;
    std::vector<LocationRow> locations;
};

// Fails (returns an error text) when a descriptor is unknown to the plural table.
std::optional<std::string> buildCatalogueRows(const std::vector<GazetteerFeature>& features, CatalogueRows& rows);

// ASCII lower-case slug of a name: diacritics dropped, each run of other characters one '-'.
std::string slugOf(const std::string& utf8Name);

// A text as an SQL string literal: in single quotes, a quote doubled.
std::string sqlText(const std::string& s);

// The catalogue as SQL text: schema and rows in one transaction.
std::string catalogueSql(const CatalogueRows& rows);
