// mars-grids: the surface grids of the readout (elevation, free-air and Bouguer gravity, radial
// crustal field at 0.25° per cell), computed by the same code as the map textures and written
// as one compact file (format in src/globe/surface_grids.h).
//
//   mars-grids <data dir> <output file>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <tuple>

#include "globe/surface_grids.h"
#include "globe/surface_readout.h"
#include "map_fields.h"
#include "platform/commandline/cli_command_line.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1440;  // 0.25° per cell, the MOLA grid's own spacing
constexpr int kHeight = 720;

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir, outFile;
    const auto app = platform::commandline::makeApp(
        "mars-grids", "Computes the surface grids of the readout (elevation, free-air and Bouguer gravity "
                      "anomalies, radial crustal field; 0.25 degrees per cell) from the public MOLA, GMM-3 and "
                      "crustal-field data and writes them as one file.");
    app->add_option("DATA", dataDir, "The public-domain source data directory")->required();
    app->add_option("OUTPUT", outFile, "The grid file to write")->required();
    if (const auto status = platform::commandline::parse(*app, argc, argv)) return *status;

    auto computed = assets::computeMapFields(dataDir, kWidth, kHeight);
    if (auto* error = std::get_if<std::string>(&computed)) {
        std::fprintf(stderr, "mars-grids: %s\n", error->c_str());
        return 1;
    }
    const assets::MapFields& fields = std::get<assets::MapFields>(computed);
    globe::SurfaceGrids grids = globe::SurfaceGrids::quantized(
        kWidth, kHeight,
        {fields.topographyM.values, fields.freeAirMGal.values, fields.bouguerMGal.values,
         fields.crustalFieldNT.values});
    const std::vector<std::uint8_t> bytes = grids.encode();

    // Written beside the target and renamed over it: a reader never sees half a file.
    const fs::path target = outFile;
    const fs::path partial = fs::path(outFile + ".partial");
    std::error_code ignored;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ignored);
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "mars-grids: cannot write %s\n", partial.string().c_str());
            fs::remove(partial, ignored);
            return 1;
        }
    }
    std::error_code renamed;
    fs::rename(partial, target, renamed);
    if (renamed) {
        std::fprintf(stderr, "mars-grids: cannot write %s: %s\n", target.string().c_str(), renamed.message().c_str());
        fs::remove(partial, ignored);
        return 1;
    }

    const globe::SurfaceReadout readout(std::move(grids));
    for (const auto& [place, lat, lon] : {std::tuple{"Olympus Mons", 18.65, 226.2},
                                          std::tuple{"Hellas floor", -42.4, 70.5}}) {
        std::printf("  %-13s %s\n", place, globe::readoutText(*readout.sample(lat, lon)).c_str());
    }
    std::printf("wrote %s (%dx%d, %zu bytes)\n", target.string().c_str(), kWidth, kHeight, bytes.size());
    return 0;
}
