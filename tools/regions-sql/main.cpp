// regions-sql: writes the catalogue's SQL source from the cleaned IAU gazetteer table.
//   regions-sql ../shared/data/nomenclature/mars-features.csv > data/regions.sql
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "catalogue_rows.h"
#include "gazetteer_table.h"
#include "platform/commandline/cli_command_line.h"

int main(int argc, char** argv) {
    std::string source;
    const auto app = platform::commandline::makeApp(
        "regions-sql", "Writes the catalogue's SQL source (data/regions.sql) from the cleaned IAU gazetteer "
                       "table to standard output.");
    app->add_option("MARS-FEATURES.CSV", source, "The gazetteer table")->required();
    if (const auto status = platform::commandline::parse(*app, argc, argv)) return *status;
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "regions-sql: cannot read %s\n", source.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    GazetteerReadResult table = parseGazetteer(text.str());
    if (!table.error.empty()) {
        std::fprintf(stderr, "regions-sql: %s: %s\n", source.c_str(), table.error.c_str());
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
