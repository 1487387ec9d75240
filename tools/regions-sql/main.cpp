// regions-sql: writes the catalogue's SQL source from the cleaned IAU gazetteer table.
//   regions-sql ../shared/data/nomenclature/mars-features.csv > data/regions.sql
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "catalogue_rows.h"
#include "gazetteer_table.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: regions-sql MARS-FEATURES.CSV > regions.sql\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "regions-sql: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    GazetteerReadResult table = parseGazetteer(text.str());
    if (!table.error.empty()) {
        std::fprintf(stderr, "regions-sql: %s: %s\n", argv[1], table.error.c_str());
        return 1;
    }
    CatalogueRows rows;
    if (auto error = buildCatalogueRows(table.features, rows)) {
        std::fprintf(stderr, "regions-sql: %s\n", error->c_str());
        return 1;
    }
    std::cout << catalogueSql(rows);
    return std::cout.good() ? 0 : 1;
}
