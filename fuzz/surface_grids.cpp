// Fuzz target: the surface grids file (surface_grids.bin), read at start-up from the resource
// directory. Anything but a whole, consistent file is refused with a reason; an accepted file
// encodes back to the same bytes and samples to finite values everywhere.
// Links: surface_readout

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "globe/surface_grids.h"
#include "globe/surface_readout.h"
#include "support/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    auto decoded = globe::SurfaceGrids::decode(bytes);
    if (const auto* error = std::get_if<std::string>(&decoded)) {
        FUZZ_CHECK(!error->empty(), "a refusal without a reason");
        return 0;
    }
    const globe::SurfaceGrids& grids = std::get<globe::SurfaceGrids>(decoded);
    const std::vector<std::uint8_t> again = grids.encode();
    FUZZ_CHECK(again.size() == size && std::equal(again.begin(), again.end(), data),
               "an accepted file of %zu bytes encodes to %zu other bytes", size, again.size());
    const globe::SurfaceReadout readout(grids);
    for (const double lat : {-90.0, -45.5, 0.0, 33.3, 90.0})
        for (const double lon : {-1.0, 0.0, 179.9, 359.99}) {
            const auto reading = readout.sample(lat, lon);
            FUZZ_CHECK(reading && std::isfinite(reading->elevationM) && std::isfinite(reading->radialFieldNT),
                       "no finite reading at %g, %g", lat, lon);
        }
    return 0;
}
