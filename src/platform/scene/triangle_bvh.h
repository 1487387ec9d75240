#pragma once
// A bounding-volume hierarchy over a geometry's triangles, for ray queries (hit testing).
// Built once with the geometry; immutable and safe to query from several threads.

#include <cstdint>
#include <vector>

#include "platform/scene/math_types.h"

namespace scene {

struct RayHit {
    float t = 0;         // distance along the (not necessarily unit) direction
    int triangle = -1;   // triangle number in the element
    float u = 0, v = 0;  // barycentric weights of the second and third vertex
    bool frontFace = true;
};

class TriangleBvh {
public:
    TriangleBvh() = default;
    TriangleBvh(const std::vector<Vector3>& positions, const std::vector<std::uint16_t>& indices);

    bool empty() const { return nodes_.empty(); }
    // The nearest triangle hit with t in (0, maxT]; back faces are skipped when cullBackFaces.
    // Stops at the first hit found when anyHit is set.
    bool intersect(Vector3 origin, Vector3 direction, bool cullBackFaces, RayHit& hit, float maxT = 3.4e38f,
                   bool anyHit = false) const;

private:
    struct BvhNode {
        Vector3 lo, hi;
        std::uint32_t first = 0, count = 0;  // leaf: a range of triangles; inner: count 0, children at first, first+1
    };
    struct Tri {
        Vector3 a, e1, e2;
        int index;
    };
    void build(std::uint32_t node, std::uint32_t begin, std::uint32_t end, std::vector<Vector3>& centres);

    std::vector<BvhNode> nodes_;
    std::vector<Tri> tris_;
};

}  // namespace scene
