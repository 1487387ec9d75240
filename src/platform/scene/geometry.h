#pragma once
// Renderer geometry: what a mesh becomes when it is handed to the scene.
// Three sources (positions, normals, texture coordinates), one triangle element, and an ordered,
// editable list of materials. Geometries are shared by reference between nodes; the renderer
// draws nodes that share a geometry and its materials in one instanced call.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/scene/math_types.h"
#include "platform/scene/triangle_bvh.h"

namespace scene {

class Material;

enum class SourceSemantic { vertex, normal, texcoord };

struct GeometrySource {
    SourceSemantic semantic = SourceSemantic::vertex;
    std::vector<Vector3> vectors;  // vertex and normal sources: one per vertex
    std::vector<Point> points;     // texture-coordinate source: one (u, v) per vertex

    std::size_t count() const { return semantic == SourceSemantic::texcoord ? points.size() : vectors.size(); }
};

enum class PrimitiveType { triangles };

struct GeometryElement {
    PrimitiveType primitiveType = PrimitiveType::triangles;
    std::vector<std::uint16_t> indices;  // three per triangle; a trailing remainder is not drawn
    std::size_t primitiveCount = 0;      // number of triangles
    int bytesPerIndex = 2;
};

class Geometry {
public:
    Geometry(std::vector<GeometrySource> sources, GeometryElement element);

    const std::vector<GeometrySource>& sources() const { return sources_; }
    // The first source of the semantic, or nullptr.
    const GeometrySource* source(SourceSemantic semantic) const;
    const GeometryElement& element() const { return element_; }

    // Ordered materials; element i of a multi-element geometry would take material i modulo the
    // count. With one element the first material is used. Edit freely.
    std::vector<std::shared_ptr<Material>> materials;
    std::shared_ptr<Material> firstMaterial() const { return materials.empty() ? nullptr : materials.front(); }

    // Axis-aligned bounds of the positions (both zero when there are none).
    Vector3 boundsMin() const { return boundsMin_; }
    Vector3 boundsMax() const { return boundsMax_; }

    // Derived once at construction for culling and hit testing.
    // A sphere around the bounds' centre that holds every position.
    Vector3 boundingSphereCenter() const { return sphereCenter_; }
    float boundingSphereRadius() const { return sphereRadius_; }
    // For a closed mesh whose positions all lie on one sphere (a tessellated ball): the radius of
    // a sphere about boundingSphereCenter() that the mesh wholly contains, so anything behind it is
    // hidden. 0 for every other mesh.
    float occluderRadius() const { return occluderRadius_; }
    // The triangles, for ray queries. Empty when there are none. Built on first use (safe from
    // any thread): most geometries are never picked, and the tree costs more than the export.
    const TriangleBvh& triangleBvh() const;

private:
    void analyseShape(const std::vector<Vector3>& positions, const std::vector<std::uint16_t>& indices);

    std::vector<GeometrySource> sources_;
    GeometryElement element_;
    Vector3 boundsMin_, boundsMax_;
    Vector3 sphereCenter_;
    float sphereRadius_ = 0;
    float occluderRadius_ = 0;
    mutable std::once_flag bvhOnce_;
    mutable std::shared_ptr<const TriangleBvh> bvh_;
};

}  // namespace scene
