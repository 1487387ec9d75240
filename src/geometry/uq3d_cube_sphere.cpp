/*
 * Maps a latitude–longitude grid onto a rotated box. fillVertexData computes a direction from the
 * grid angles and picks the face from the row and column quarter. It carries the direction out to
 * that face's plane with intersectionOfVector and writes the scaled point with the flat face
 * normal, and appendRowBands then joins the rows. quarterable makes the counts split evenly into
 * quarters.
 */
#include "geometry/uq3d_cube_sphere.h"

#include <algorithm>
#include <cmath>

#include "geometry/mesh_writing.h"

using namespace uq3d_detail;

namespace {

// Rounded up to a multiple of 4 (in 64 bits, so no count overflows on the way).
std::int64_t quarterable(int n) { return (std::int64_t{n} + 3) / 4 * 4; }

struct Face {
    scene::Vector4 plane;
    scene::Vector3 normal;
};

constexpr float sqrt2 = 1.4142135381698608f;
constexpr float halfSqrt2 = 0.7071067690849304f;

// Each plane sits at distance 1 from the origin: top is y − 1 = 0, and sides[0] is x + z − √2 = 0,
// whose distance is √2 / √2 = 1.
const Face top{{0, 1, 0, -1}, {0, 1, 0}};
const Face bottom{{0, 1, 0, 1}, {0, -1, 0}};
const Face sides[4] = {
    {{1, 0, 1, -sqrt2}, {halfSqrt2, 0, halfSqrt2}},
    {{1, 0, -1, sqrt2}, {-halfSqrt2, 0, halfSqrt2}},
    {{1, 0, 1, sqrt2}, {-halfSqrt2, 0, -halfSqrt2}},
    {{1, 0, -1, -sqrt2}, {halfSqrt2, 0, -halfSqrt2}},
};

}  // namespace

UQ3DCubeSphere::UQ3DCubeSphere(float radius, int longs, int lats) : _radius(radius), _longs(longs), _lats(lats) {
    constructVBOData();
}

std::shared_ptr<UQ3DCubeSphere> UQ3DCubeSphere::meshWithGeometry(float radius, int longs, int lats) {
    return std::make_shared<UQ3DCubeSphere>(radius, longs, lats);
}

scene::Vector3 UQ3DCubeSphere::intersectionOfVector(scene::Vector3 v, scene::Vector4 plane) {
    const float t = -plane.w / (plane.x * v.x + plane.y * v.y + plane.z * v.z);
    return {v.x * t, v.y * t, v.z * t};
}

std::optional<std::string> UQ3DCubeSphere::parameterProblem() const {
    return countProblem({{"longs", _longs}, {"lats", _lats}}, (quarterable(_lats) + 1) * (quarterable(_longs) + 1));
}

std::uint32_t UQ3DCubeSphere::estimatedVertexSize() const {
    return static_cast<std::uint32_t>(8 * (quarterable(_lats) + 1) * (quarterable(_longs) + 1));
}

std::uint32_t UQ3DCubeSphere::estimatedIndicesSize() const {
    return static_cast<std::uint32_t>(8 * quarterable(_lats) * quarterable(_longs));
}

void UQ3DCubeSphere::fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) {
    const int rows = static_cast<int>(quarterable(_lats)), columns = static_cast<int>(quarterable(_longs));
    for (int i = 0; i <= rows; ++i) {
        const float theta = halfTurnAngle(i, rows);
        const float sinTheta = std::sin(theta), cosTheta = std::cos(theta);
        for (int j = 0; j <= columns; ++j) {
            const float phi = fullTurnAngle(j, columns);
            const scene::Vector3 direction{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
            // With rows = 8 and columns = 8, rows 0–1 go to the top and rows 7–8 to the bottom.
            // The rest go by columns 0–1, 2–3, 4–5 and 6–8 to the four sides.
            const Face& face = i < rows / 4           ? top
                               : i > 3 * rows / 4     ? bottom
                               : j < columns / 4      ? sides[0]
                               : j < columns / 2      ? sides[1]
                               : j < 3 * columns / 4  ? sides[2]
                                                      : sides[3];
            const scene::Vector3 p = intersectionOfVector(direction, face.plane);
            // A side plane can reach past the caps: the direction 45° from the pole toward +X
            // meets sides[0] at y = √2 ≈ 1.41, which is clamped to 1.
            const scene::Vector3 position{_radius * p.x, _radius * std::clamp(p.y, -1.0f, 1.0f), _radius * p.z};
            appendVertex(vertices, position, face.normal, oneMinusRatio(j, columns), ratio(i, rows));
        }
    }
    appendRowBands(indices, rows + 1, columns);
}
