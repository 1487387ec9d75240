#pragma once
// Surface slopes of a topography grid on the sphere, for hillshading and the normal map.

#include "grid.h"

namespace assets {

constexpr double kMarsRadiusM = 3396190.0;

struct Slope {
    float east = 0;   // dz/dx, metres per metre, toward increasing longitude
    float north = 0;  // dz/dy, toward increasing latitude
};

// Central differences on the sphere of radius kMarsRadiusM (wrapping in longitude).
Slope slopeAt(const Grid& topographyM, int row, int col);

// Lambert shading 0..1 of the topography lit from the given azimuth (degrees clockwise from
// north) and altitude (degrees), with slopes multiplied by exaggeration.
Grid hillshade(const Grid& topographyM, double azimuthDeg, double altitudeDeg, double exaggeration);

}  // namespace assets
