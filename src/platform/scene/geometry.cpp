#include "platform/scene/geometry.h"

#include <algorithm>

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
}

const GeometrySource* Geometry::source(SourceSemantic semantic) const {
    auto it = std::find_if(sources_.begin(), sources_.end(),
                           [semantic](const GeometrySource& s) { return s.semantic == semantic; });
    return it == sources_.end() ? nullptr : &*it;
}

}  // namespace scene
