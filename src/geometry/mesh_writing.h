#pragma once
// Shared steps of the primitives' fillVertexData (internal to the geometry kit).
//
// Rounding rules every primitive follows: angles are computed in double precision and rounded to
// float before float sinf/cosf; texture coordinates that are plain ratios of integers are
// computed in double precision and rounded; everything else is single precision.

#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/uq3d_growable_array.h"
#include "platform/scene/math_types.h"

namespace uq3d_detail {

inline constexpr double pi = 3.14159265358979323846;

inline void appendVertex(UQ3DFloatArray& vertices, scene::Vector3 position, scene::Vector3 normal, float u,
                         float v) {
    vertices.add(position.x);
    vertices.add(position.y);
    vertices.add(position.z);
    vertices.add(normal.x);
    vertices.add(normal.y);
    vertices.add(normal.z);
    vertices.add(u);
    vertices.add(v);
}

// (2j)·π / n, rounded to float.
inline float fullTurnAngle(int j, int n) { return static_cast<float>(static_cast<double>(2 * j) * pi / n); }
// i·π / n, rounded to float.
inline float halfTurnAngle(int i, int n) { return static_cast<float>(static_cast<double>(i) * pi / n); }
// j / n, rounded to float.
inline float ratio(int j, int n) { return static_cast<float>(static_cast<double>(j) / n); }
// 1 − j / n, rounded to float.
inline float oneMinusRatio(int j, int n) { return static_cast<float>(1.0 - static_cast<double>(j) / n); }

// The triangles between consecutive rows of n + 1 vertices, rows 0 … rowCount − 1 starting at
// vertex 0: for rows r, r + 1 and j = 0 … n − 1, with a = r (n + 1) + j and b = a + n + 1,
// the triangles (a, a + 1, b) and (b, a + 1, b + 1).
inline void appendRowBands(UQ3DUShortArray& indices, int rowCount, int n) {
    for (int r = 0; r + 1 < rowCount; ++r) {
        for (int j = 0; j < n; ++j) {
            const int a = r * (n + 1) + j;
            const int b = a + n + 1;
            indices.add(static_cast<std::uint16_t>(a));
            indices.add(static_cast<std::uint16_t>(a + 1));
            indices.add(static_cast<std::uint16_t>(b));
            indices.add(static_cast<std::uint16_t>(b));
            indices.add(static_cast<std::uint16_t>(a + 1));
            indices.add(static_cast<std::uint16_t>(b + 1));
        }
    }
}

// One vertex of the latitude–longitude grid: θ from the +Y pole, φ around Y from +X toward +Z.
struct SphereAngles {
    int i, j;
    float theta, phi;
    float sinTheta, cosTheta, sinPhi, cosPhi;
    // (cos φ sin θ, cos θ, sin φ sin θ)
    scene::Vector3 direction() const { return {cosPhi * sinTheta, cosTheta, sinPhi * sinTheta}; }
};

// Vertices of the sphere rule: rows i = 0 … lats (θ = i·π / lats), in each j = 0 … longs
// (φ = (2j)·π / longs), texture (1 − j / longs, i / lats); then the row-band triangles. place(a)
// gives the position and the normal of one grid point.
template <typename Place>
void fillSphereRule(int longs, int lats, UQ3DFloatArray& vertices, UQ3DUShortArray& indices, Place place) {
    // Every row repeats the same longitudes: take their sines and cosines once.
    std::vector<float> phis, sinPhis, cosPhis;
    for (int j = 0; j <= longs; ++j) {
        phis.push_back(fullTurnAngle(j, longs));
        sinPhis.push_back(std::sin(phis.back()));
        cosPhis.push_back(std::cos(phis.back()));
    }
    for (int i = 0; i <= lats; ++i) {
        const float theta = halfTurnAngle(i, lats);
        const float sinTheta = std::sin(theta), cosTheta = std::cos(theta);
        const float v = ratio(i, lats);
        for (int j = 0; j <= longs; ++j) {
            const SphereAngles a{i, j, theta, phis[j], sinTheta, cosTheta, sinPhis[j], cosPhis[j]};
            scene::Vector3 position, normal;
            place(a, position, normal);
            appendVertex(vertices, position, normal, oneMinusRatio(j, longs), v);
        }
    }
    appendRowBands(indices, lats + 1, longs);
}

inline scene::Vector3 scaled(scene::Vector3 v, float s) { return {s * v.x, s * v.y, s * v.z}; }

}  // namespace uq3d_detail
