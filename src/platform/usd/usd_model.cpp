/*
 * Accumulates bounds and derives the figures a preview reports for a read model. Bounds start
 * inverted so the first point added sets both corners, and an empty Bounds is ignored when merged.
 * The size in metres converts the extent and orders it so height follows the up axis.
 */
#include "platform/usd/usd_model.h"

#include <limits>

#include "platform/scene/vector_math.h"

namespace usd {

// Min at the largest float and max at its negative keeps isEmpty true until a point is added; one
// point then sets both corners.
Bounds Bounds::empty() {
    constexpr float big = std::numeric_limits<float>::max();
    return {{big, big, big}, {-big, -big, -big}};
}

void Bounds::add(scene::Vector3 p) {
    min = scene::minVector(min, p);
    max = scene::maxVector(max, p);
}

void Bounds::add(const Bounds& other) {
    // Merging an empty Bounds would push max to the largest float and min to its negative, so it
    // is skipped.
    if (other.isEmpty()) return;
    add(other.min);
    add(other.max);
}

std::size_t UsdModel::triangleCount() const {
    std::size_t n = 0;
    for (const ModelMesh& mesh : meshes) n += mesh.triangleCount();
    return n;
}

std::array<double, 3> UsdModel::sizeInMeters() const {
    if (extent.isEmpty()) return {0, 0, 0};
    // The differences are taken in double so a very wide float extent cannot overflow.
    const double x = double(extent.max.x) - extent.min.x, y = double(extent.max.y) - extent.min.y,
                 z = double(extent.max.z) - extent.min.z;
    // For a Z-up stage the height is z, so y and z swap: an extent of 2×3×4 units at 0.01 m per
    // unit gives {0.02, 0.04, 0.03}.
    return upAxis == UpAxis::y ? std::array<double, 3>{x * metersPerUnit, y * metersPerUnit, z * metersPerUnit}
                               : std::array<double, 3>{x * metersPerUnit, z * metersPerUnit, y * metersPerUnit};
}

const PackageFile* UsdzModel::texture(const std::string& path) const {
    // The first file whose path matches exactly wins; null when none does.
    for (const PackageFile& file : textures)
        if (file.path == path) return &file;
    return nullptr;
}

}  // namespace usd
