#pragma once
// A small moon as a triangle mesh: a triaxial ellipsoid roughened by impact craters.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace assets {

struct Crater {
    double latitudeDeg = 0;
    double longitudeDeg = 0;   // east, measured from +X toward −Z (x = cos φ cos λ, z = −cos φ sin λ)
    double diameterM = 0;      // rim-to-rim, model metres
    double depthRatio = 0.18;  // depth / diameter
};

struct MoonShape {
    std::string name;
    std::array<double, 3> semiAxesM{};  // along X (long axis), Y (polar, up), Z; model metres
    std::vector<Crater> craters;
};

struct MoonMesh {
    std::vector<std::array<float, 3>> points;
    std::vector<std::array<float, 3>> normals;  // unit, outward
    std::vector<std::uint32_t> triangles;       // counter-clockwise seen from outside
};

// longs x lats cells on a latitude-longitude grid; each point moved along the ellipsoid's
// normal by the summed crater profiles (bowl, raised rim, fading ejecta).
MoonMesh buildMoonMesh(const MoonShape& shape, int longs, int lats);

// Phobos (26.8 × 22.4 × 18.4 km with Stickney, 9 km) and Deimos (15.0 × 12.2 × 10.4 km) at
// 1:1000, so kilometres become metres; smaller craters are placed by a seeded random draw.
MoonShape phobosShape();
MoonShape deimosShape();

}  // namespace assets
