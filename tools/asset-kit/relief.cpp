/*
 * Estimates surface slopes of a topography grid by central differences on a sphere. The hillshade
 * builds a surface normal from the exaggerated slopes and takes its Lambert dot product with a
 * fixed light direction.
 */
#include "relief.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets {

Slope slopeAt(const Grid& topographyM, int row, int col) {
    // These are the angular sizes of one cell in radians. With height 720, dLat is π/720.
    const double dLat = std::numbers::pi / topographyM.height;
    const double dLon = 2.0 * std::numbers::pi / topographyM.width;
    // Near the poles the cells shrink to nothing; a floor keeps the slopes finite.
    const double cosLat =
        std::max(0.02, std::cos(topographyM.latitudeDeg(row) * std::numbers::pi / 180.0));
    // Adding the width first keeps the modulo non-negative at column 0.
    const int west = (col + topographyM.width - 1) % topographyM.width;
    const int east = (col + 1) % topographyM.width;
    // On the edge rows the difference becomes one-sided and (south − north) falls from 2 to 1. The
    // smaller row index is further north, so north minus south is the rise toward the north.
    const int north = std::max(row - 1, 0);
    const int south = std::min(row + 1, topographyM.height - 1);
    Slope s;
    s.east = float((topographyM.at(row, east) - topographyM.at(row, west)) /
                   (2.0 * kMarsRadiusM * cosLat * dLon));
    s.north = float((topographyM.at(north, col) - topographyM.at(south, col)) /
                    ((south - north) * kMarsRadiusM * dLat));
    return s;
}

Grid hillshade(const Grid& topographyM, double azimuthDeg, double altitudeDeg, double exaggeration) {
    const double az = azimuthDeg * std::numbers::pi / 180.0;
    const double alt = altitudeDeg * std::numbers::pi / 180.0;
    // The azimuth runs clockwise from north, so east takes the sine. An azimuth of 315° at
    // altitude 45° gives east −0.5, north 0.5 and up about 0.707.
    const double lightEast = std::sin(az) * std::cos(alt);
    const double lightNorth = std::cos(az) * std::cos(alt);
    const double lightUp = std::sin(alt);
    Grid shade(topographyM.width, topographyM.height);
    for (int r = 0; r < topographyM.height; ++r)
        for (int c = 0; c < topographyM.width; ++c) {
            const Slope s = slopeAt(topographyM, r, c);
            // A surface z(x, y) has the normal (−dz/dx, −dz/dy, 1). Dividing by its length makes
            // the dot product a cosine, and faces turned away from the light clamp to 0.
            const double nx = -exaggeration * s.east, ny = -exaggeration * s.north, nz = 1.0;
            const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
            shade.at(r, c) = float(
                std::max(0.0, (nx * lightEast + ny * lightNorth + nz * lightUp) / length));
        }
    return shade;
}

}  // namespace assets
