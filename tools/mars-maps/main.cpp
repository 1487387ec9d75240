// mars-maps: the globe's map textures, their legends, the normal map and the idle
// placeholder, computed from the public MOLA, GMM-3 and crustal-field data.
//
//   mars-maps <data dir> <resources dir>
//
// writes maps/<name>.jpg (4096 x 2048), maps/mars_norm.jpg, legends/<name>.png and empty.png
// under the resources dir and prints the value range of every layer.

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vips/vips8>

#include "asset-kit/relief.h"
#include "asset-kit/source_data.h"
#include "legend.h"
#include "map_fields.h"
#include "map_layers.h"
#include "map_scales.h"
#include "platform/commandline/cli_command_line.h"

namespace fs = std::filesystem;
using namespace assets;

namespace {

// The colour maps are 2:1, so each pixel spans the same 360/4096 = 180/2048 ≈ 0.088° in latitude
// and longitude.
constexpr int kWidth = 4096;
constexpr int kHeight = 2048;
// This quality is passed to every save made through saveOrExit, legends included.
constexpr int kJpegQuality = 88;

// Unwraps a Loaded value, or prints its error and ends the process with status 1; the value is
// moved out of the variant.
template <typename T>
T orExit(Loaded<T> loaded) {
    if (auto* error = std::get_if<std::string>(&loaded)) {
        std::fprintf(stderr, "mars-maps: %s\n", error->c_str());
        std::exit(1);
    }
    return std::move(std::get<T>(loaded));
}

// Each written file is echoed with its size, and a failed save stops the run before any later file
// is written.
void saveOrExit(const Canvas& canvas, const fs::path& file) {
    if (auto error = canvas.save(file, kJpegQuality)) {
        std::fprintf(stderr, "mars-maps: %s\n", error->c_str());
        std::exit(1);
    }
    std::printf("wrote %s (%dx%d)\n", file.string().c_str(), canvas.width(), canvas.height());
}

// Prints the minimum, the 0.01, 0.5 and 0.99 quantiles from areaQuantile and the maximum, then the
// grid sampled bilinearly at three fixed places given as latitude and east longitude.
void report(const char* name, const Grid& grid, const char* unit) {
    const Range range = valueRange(grid);
    std::printf("%-17s min %9.1f  p1 %9.1f  p50 %8.1f  p99 %9.1f  max %9.1f %s\n", name, range.min,
                areaQuantile(grid, 0.01), areaQuantile(grid, 0.5), areaQuantile(grid, 0.99), range.max, unit);
    for (const auto& [place, lat, lon] : {std::tuple{"Olympus Mons", 18.65, 226.2},
                                          std::tuple{"Hellas floor", -42.4, 70.5},
                                          std::tuple{"Terra Sirenum", -52.0, 178.0}})
        std::printf("    %-14s %9.1f %s\n", place, sampleBilinear(grid, lat, lon), unit);
}

// Writes the colour map under dir and its 120 × 400 legend, at two pixels a point, under
// legendDir; the legend names differ from the map names.
void writeLayer(const fs::path& dir, const char* name, const Grid& field, const ColourScale& scale,
                const Grid& shade, double shadeStrength, const fs::path& legendDir, const char* legendName) {
    saveOrExit(colourMap(field, scale, &shade, shadeStrength), dir / fmt::format("{}.jpg", name));
    saveOrExit(renderLegend(scale, 120, 400, 2.0), legendDir / fmt::format("{}.png", legendName));
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir, resourcesDir;
    const auto app = platform::commandline::makeApp(
        "mars-maps", "Computes the globe's map textures, their legends, the normal map and the idle placeholder "
                     "from the public MOLA, GMM-3 and crustal-field data, and prints the value range of every layer.");
    app->add_option("DATA", dataDir, "The public-domain source data directory")->required();
    app->add_option("RESOURCES", resourcesDir, "The resource directory to write into")->required();
    if (const auto status = platform::commandline::parse(*app, argc, argv)) return *status;
    if (VIPS_INIT(argv[0])) return 1;
    const auto started = std::chrono::steady_clock::now();
    const fs::path data = dataDir, out = resourcesDir;
    const fs::path mapDir = out / "maps", legendDir = out / "legends";
    fs::create_directories(mapDir);
    fs::create_directories(legendDir);

    // All four fields come at 4096 × 2048 from one call, and any load error ends the run here,
    // before any map is written.
    const MapFields fields = orExit(computeMapFields(data, kWidth, kHeight));
    const Grid& topography = fields.topographyM;
    report("MOLA topography", topography, "m");
    // This one hillshade, with the light at 40° elevation that shadedRelief's flat-ground level
    // assumes, is shared by all four colour maps; the relief map below makes its own with factor
    // 6.
    const Grid shade = hillshade(topography, 315.0, 40.0, 4.0);

    // With shade 0 a colour drops to 0.45 of itself at strength 0.55, but only to 0.8 at the 0.2
    // used for the gravity and field maps.
    writeLayer(mapDir, "mola_elevation", topography, elevationScale(), shade, 0.55, legendDir, "mola_v");
    saveOrExit(shadedRelief(hillshade(topography, 315.0, 40.0, 6.0)), mapDir / "shaded_relief.jpg");

    report("free-air gravity", fields.freeAirMGal, "mGal");
    writeLayer(mapDir, "free_air_gravity", fields.freeAirMGal, freeAirScale(), shade, 0.2, legendDir, "air_free_v");
    report("Bouguer gravity", fields.bouguerMGal, "mGal");
    writeLayer(mapDir, "bouguer_gravity", fields.bouguerMGal, bouguerScale(), shade, 0.2, legendDir, "bouguer_v");
    report("crustal field Br", fields.crustalFieldNT, "nT");
    writeLayer(mapDir, "crustal_field", fields.crustalFieldNT, crustalFieldScale(), shade, 0.2, legendDir, "crustal_v");

    // The MOLA grid is read again at its own size because fields.topographyM is already the 4096 ×
    // 2048 resampling used for the colour maps.
    const Grid mola = orExit(readMolaTopography(data / "mola/megt90n000cb.img"));
    // At the colour maps' 4096 x 2048 (11.4 samples a degree from MOLA's 4): the bicubic surface
    // through the 4 ppd heights has slopes that vary within a MOLA cell, so up close the shading
    // follows crater walls and mounds at the screen's resolution instead of in 0.18° steps.
    saveOrExit(normalMap(resampleCubic(mola, 4096, 2048), 8.0), mapDir / "mars_norm.jpg");
    // The idle placeholder is a 512 px disc centred on 15° N, 290° E at 0.45 brightness, taken
    // from a relief map at 2048 × 1024, half the colour maps' size.
    saveOrExit(dimGlobe(shadedRelief(hillshade(resampleCubic(mola, 2048, 1024), 315.0, 40.0, 6.0)), 512,
                        15.0, 290.0, 0.45),
               out / "empty.png");

    // The elapsed time counts from after vips starts and covers all loading and writing.
    std::printf("done in %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    return 0;
}
