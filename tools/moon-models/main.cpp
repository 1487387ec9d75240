// moon-models: Phobos.usdz and Deimos.usdz, the moons at 1:1000 (kilometres become metres).
//
//   moon-models <output dir>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "moon_mesh.h"
#include "platform/commandline/cli_command_line.h"
#include "usdz_writer.h"

using namespace assets;

// Each moon is built and packed into a zip with its .usda layer. The zip is written to a ".tmp"
// file, and that file is then renamed onto the final name.
int main(int argc, char** argv) {
    std::string output;
    const auto app = platform::commandline::makeApp(
        "moon-models", "Writes Phobos.usdz and Deimos.usdz, the moons at 1:1000 (kilometres become metres).");
    app->add_option("OUTPUT", output, "The directory to write them into")->required();
    if (const auto status = platform::commandline::parse(*app, argc, argv)) return *status;
    const std::filesystem::path dir = output;
    // Throws std::filesystem::filesystem_error if the directory cannot be made, and that exception
    // is not caught here.
    std::filesystem::create_directories(dir);
    for (const MoonShape& shape : {phobosShape(), deimosShape()}) {
        const MoonMesh mesh = buildMoonMesh(shape, 240, 120);
        const std::string doc = shape.name + " at 1:1000 (1 m in the model is 1 km on the moon); Areolux";
        const auto zip = storedZip({{shape.name + ".usda", usdaLayer(shape.name, mesh, doc)}});
        const auto file = dir / (shape.name + ".usdz");
        // Writing under a separate name keeps a partly written archive from appearing as the final
        // .usdz.
        const auto temporary = dir / (shape.name + ".usdz.tmp");
        std::ofstream out(temporary, std::ios::binary);
        out.write(reinterpret_cast<const char*>(zip.data()), std::streamsize(zip.size()));
        out.close();
        // The state is checked after close, so errors from the final flush are caught too.
        if (!out) {
            std::fprintf(stderr, "moon-models: cannot write %s\n", temporary.string().c_str());
            return 1;
        }
        std::filesystem::rename(temporary, file);
        // The index list holds three entries per triangle, hence the division.
        std::printf("wrote %s (%zu vertices, %zu triangles)\n", file.string().c_str(), mesh.points.size(),
                    mesh.triangles.size() / 3);
    }
    return 0;
}
