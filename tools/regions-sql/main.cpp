// regions-sql: writes the catalogue's SQL source from the cleaned IAU gazetteer table, or the
// rover landing sites' table beside it.
//   regions-sql ../shared/data/nomenclature/mars-features.csv > data/regions.sql
//   regions-sql --rover-sites ../shared/data/missions/rover-sites.csv > data/rover_sites.sql
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "catalogue_rows.h"
#include "gazetteer_table.h"
#include "platform/commandline/cli_command_line.h"
#include "rover_sites_table.h"

namespace {

// Reads the file in binary mode, so its bytes reach the parser unchanged, line endings included.
// When the file cannot be opened, this prints the one error line itself and returns nullopt.
// Callers then only return 1, without printing a second message.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "regions-sql: cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Returns 2 when no input is named. Returns 1 when the input cannot be read, cannot be parsed or
// cannot become catalogue rows, or when standard output fails. Otherwise returns whatever status
// the command-line parse hands back.
int main(int argc, char** argv) {
    std::string source, roverSites;
    const auto app = platform::commandline::makeApp(
        "regions-sql", "Writes the catalogue's SQL source (data/regions.sql) from the cleaned IAU gazetteer "
                       "table, or with --rover-sites the rover landing sites' table (data/rover_sites.sql), to "
                       "standard output.");
    auto* gazetteer = app->add_option("MARS-FEATURES.CSV", source, "The gazetteer table");
    // Because the two inputs exclude each other, at most one of source and roverSites is set after
    // parsing. The check below only has to catch neither being set.
    app->add_option("--rover-sites", roverSites, "The rover landing sites (missions/rover-sites.csv)")
        ->excludes(gazetteer);
    // A value from parse means the command line itself ends the run, and main returns that status
    // unchanged.
    if (const auto status = platform::commandline::parse(*app, argc, argv)) return *status;
    if (source.empty() && roverSites.empty()) {
        std::fprintf(stderr, "regions-sql: MARS-FEATURES.CSV or --rover-sites is required\n");
        return 2;
    }

    // On this branch source is always empty, because the options exclude each other, so the
    // gazetteer path below is never reached as well.
    if (!roverSites.empty()) {
        const std::optional<std::string> text = readFile(roverSites);
        if (!text) return 1;
        const RoverSitesReadResult sites = parseRoverSites(*text);
        if (!sites.error.empty()) {
            std::fprintf(stderr, "regions-sql: %s: %s\n", roverSites.c_str(), sites.error.c_str());
            return 1;
        }
        std::cout << roverSitesSql(sites.sites);
        // The stream's state after the write decides the exit status, so a failed write to
        // standard output gives 1.
        return std::cout.good() ? 0 : 1;
    }

    const std::optional<std::string> text = readFile(source);
    if (!text) return 1;
    GazetteerReadResult table = parseGazetteer(*text);
    if (!table.error.empty()) {
        std::fprintf(stderr, "regions-sql: %s: %s\n", source.c_str(), table.error.c_str());
        return 1;
    }
    CatalogueRows rows;
    // A set error means no rows can be written. Its message is printed without the path, unlike
    // the parse errors above.
    if (auto error = buildCatalogueRows(table.features, rows)) {
        std::fprintf(stderr, "regions-sql: %s\n", error->c_str());
        return 1;
    }
    std::cout << catalogueSql(rows);
    return std::cout.good() ? 0 : 1;
}
