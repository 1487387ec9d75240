#pragma once
// The physical quantities behind the map layers, computed once from the public source data: what
// the map textures colour and what the surface grids of the readout store.

#include <filesystem>

#include "asset-kit/grid.h"
#include "asset-kit/source_data.h"

namespace assets {

struct MapFields {
    Grid topographyM;     // MOLA topography above the areoid, metres
    Grid freeAirMGal;     // radial free-air anomaly at 3396 km, degrees 2–120 without C20
    Grid bouguerMGal;     // free-air minus the first-order mass-sheet attraction of the topography
    Grid crustalFieldNT;  // radial crustal field B_r at the model's reference radius (3390 km)
};

inline constexpr int kMaxGravityDegree = 120;
inline constexpr double kCrustDensityKgM3 = 2900.0;

// The four fields on a width × height grid (see grid.h for the cell centres) from the data
// directory (mola/, gravity/, magnetic/ as in its README). The topography is the MOLA grid
// itself at its own size, resampled (Catmull-Rom) otherwise.
Loaded<MapFields> computeMapFields(const std::filesystem::path& dataDir, int width, int height);

}  // namespace assets
