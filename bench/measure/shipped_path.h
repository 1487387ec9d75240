#pragma once
// What the measuring benchmarks share: the shipped surface grids' readout (made on first use,
// kept for the run; null when the grids do not ship) and the 5,017 km path they measure.

#include <string>
#include <variant>
#include <vector>

#include "globe/surface_readout.h"
#include "measure/mars_geodesic.h"

namespace bench {

inline const globe::SurfaceReadout* shippedReadout()
{
    static const globe::SurfaceReadout* readout = []() -> const globe::SurfaceReadout* {
        auto grids = globe::SurfaceGrids::load(std::string(AREOLUX_TEST_RESOURCE_DIR) + "/surface_grids.bin");
        if (!std::holds_alternative<globe::SurfaceGrids>(grids)) return nullptr;
        return new globe::SurfaceReadout(std::move(std::get<globe::SurfaceGrids>(grids)));
    }();
    return readout;
}

// From near Gale past Elysium and over Amazonis to Olympus Mons' summit: three segments, 5,017 km.
inline const std::vector<measure::SurfacePoint> MEASURED_PATH{{-1, 144}, {10, 158}, {20, 180}, {18.65, 226.2}};

}  // namespace bench
