// Fuzz target: the surface grids file as the program reads it at start-up, from a file
// (SurfaceGrids::load, beside the in-memory `surface_grids` target): the size is checked before
// anything is read, a refusal names the file, and an accepted file is exactly its bytes decoded.
// Links: surface_readout

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "globe/surface_grids.h"
#include "support/fuzz_check.h"
#include "support/scratch_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = writeScratchFile("surface_grids.bin", {reinterpret_cast<const char*>(data), size});
    const auto loaded = globe::SurfaceGrids::load(file);
    if (const auto* error = std::get_if<std::string>(&loaded)) {
        FUZZ_CHECK(error->find(file.string()) != std::string::npos, "a refusal that does not name the file: %s",
                   error->c_str());
        return 0;
    }
    const std::vector<std::uint8_t> again = std::get<globe::SurfaceGrids>(loaded).encode();
    FUZZ_CHECK(again.size() == size && std::equal(again.begin(), again.end(), data),
               "an accepted file of %zu bytes encodes to %zu other bytes", size, again.size());
    return 0;
}
