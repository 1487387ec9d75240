/*
 * Works out shape data for a mesh once, from its positions and its whole triangles: axis-aligned
 * bounds, a bounding sphere, and an occluder radius for closed ball-shaped meshes. The triangle
 * tree for ray queries is built lazily on first request. Both paths ignore a trailing index count
 * that is not a multiple of three.
 */
#include "platform/scene/geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/vector_math.h"

namespace scene {

Geometry::Geometry(std::vector<GeometrySource> sources, GeometryElement element)
    : sources_(std::move(sources)), element_(std::move(element)) {
    const GeometrySource* positions = source(SourceSemantic::vertex);
    if (!positions || positions->vectors.empty()) return;
    boundsMin_ = boundsMax_ = positions->vectors.front();
    for (const Vector3& p : positions->vectors) {
        boundsMin_ = {std::min(boundsMin_.x, p.x), std::min(boundsMin_.y, p.y), std::min(boundsMin_.z, p.z)};
        boundsMax_ = {std::max(boundsMax_.x, p.x), std::max(boundsMax_.y, p.y), std::max(boundsMax_.z, p.z)};
    }
    // Dividing by three and multiplying back drops an unfinished triangle; for example, seven
    // indices keep six.
    std::vector<std::uint16_t> drawn(element_.indices.begin(),
                                     element_.indices.begin() + static_cast<std::ptrdiff_t>(element_.indices.size() / 3 * 3));
    analyseShape(positions->vectors, drawn);
}

const TriangleBvh& Geometry::triangleBvh() const {
    // Concurrent first callers wait for one build, so afterwards bvh_ is never null, even for a
    // geometry without positions.
    std::call_once(bvhOnce_, [this] {
        const GeometrySource* positions = source(SourceSemantic::vertex);
        if (!positions || positions->vectors.empty()) {
            bvh_ = std::make_shared<const TriangleBvh>();
            return;
        }
        std::vector<std::uint16_t> drawn(
            element_.indices.begin(),
            element_.indices.begin() + static_cast<std::ptrdiff_t>(element_.indices.size() / 3 * 3));
        bvh_ = std::make_shared<const TriangleBvh>(positions->vectors, drawn);
    });
    return *bvh_;
}

void Geometry::analyseShape(const std::vector<Vector3>& positions, const std::vector<std::uint16_t>& indices) {
    // The centre is the bounds' midpoint rather than the smallest enclosing sphere; the radius is
    // the distance to the farthest position.
    sphereCenter_ = (boundsMin_ + boundsMax_) * 0.5f;
    float rMin = 3.4e38f, rMax = 0;
    for (const Vector3& p : positions) {
        float r = length(p - sphereCenter_);
        rMin = std::min(rMin, r);
        rMax = std::max(rMax, r);
    }
    sphereRadius_ = rMax;
    // A ball: every position within 0.5% of one radius, and triangles covering (nearly) the whole
    // sphere, which rules out hemispheres and other open shells.
    if (rMax <= 0 || rMin < rMax * 0.995f) return;
    double area = 0;
    float inner = rMax;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        // An out-of-range index abandons the test, leaving the occluder radius at 0.
        if (indices[i] >= positions.size() || indices[i + 1] >= positions.size() || indices[i + 2] >= positions.size())
            return;
        Vector3 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
        Vector3 n = cross(b - a, c - a);
        float twiceArea = length(n);
        if (twiceArea == 0) continue;
        area += twiceArea / 2.0;
        // Flat facets cut inside the sphere through the vertices, so the occluder may reach only
        // the nearest facet plane. The normal is scaled to unit length before taking the centre's
        // distance to that plane.
        inner = std::min(inner, std::fabs(dot(n * (1 / twiceArea), a - sphereCenter_)));
    }
    const double sphereArea = 4 * 3.14159265358979323846 * double(rMax) * rMax;
    // With rMax 1 the sphere's area is about 12.57, so the triangles must total about 11.94–13.19;
    // a hemisphere, at about 6.28, fails. The final 0.1% shrink keeps the occluder strictly inside
    // the mesh.
    if (area >= 0.95 * sphereArea && area <= 1.05 * sphereArea) occluderRadius_ = inner * 0.999f;
}

const GeometrySource* Geometry::source(SourceSemantic semantic) const {
    // A linear search that returns the first source with the semantic.
    auto it = std::find_if(sources_.begin(), sources_.end(),
                           [semantic](const GeometrySource& s) { return s.semantic == semantic; });
    return it == sources_.end() ? nullptr : &*it;
}

}  // namespace scene
