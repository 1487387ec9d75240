/*
 * Builds a bounding-volume hierarchy over an indexed triangle list and answers ray queries against
 * it. The constructor keeps each in-range, non-degenerate triangle as a corner plus two edge
 * vectors tagged with its input triangle number. build then splits the triangle array at the
 * median centre along the widest spread of centres, reordering tris_ in place so every leaf owns a
 * contiguous range. All nodes live in one vector, and an inner node's two children sit side by
 * side. intersect walks that tree with a fixed stack, skips boxes beyond the nearest hit so far,
 * and tests leaf triangles with Möller–Trumbore.
 */
#include "platform/scene/triangle_bvh.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/scene/vector_math.h"

namespace scene {

namespace {
// Ranges of at most this many triangles become leaves; larger ranges are split in two.
constexpr std::uint32_t leafSize = 4;
}

TriangleBvh::TriangleBvh(const std::vector<Vector3>& positions, const std::vector<std::uint16_t>& indices) {
    // Integer division drops any trailing one or two indices that do not make a whole triangle.
    std::size_t triangleCount = indices.size() / 3;
    tris_.reserve(triangleCount);
    std::vector<Vector3> centres;
    centres.reserve(triangleCount);
    for (std::size_t i = 0; i < triangleCount; ++i) {
        std::size_t ia = indices[3 * i], ib = indices[3 * i + 1], ic = indices[3 * i + 2];
        // A triangle with an index past the end of positions is left out. Its number i is still
        // used for the triangles that follow, so RayHit::triangle stays the input triangle number.
        if (ia >= positions.size() || ib >= positions.size() || ic >= positions.size()) continue;
        Vector3 a = positions[ia], b = positions[ib], c = positions[ic];
        Vector3 e1 = b - a, e2 = c - a;
        // A zero cross product gives det = dot(e1, cross(d, e2)) = 0 for every ray direction d.
        if (length(cross(e1, e2)) == 0) continue;  // degenerate: never hit
        tris_.push_back({a, e1, e2, static_cast<int>(i)});
        // Centres are only used to choose splits. They sit in a parallel vector that build
        // reorders together with tris_.
        centres.push_back((a + b + c) * (1.0f / 3));
    }
    // With no usable triangle, nodes_ stays empty, and both empty() and intersect depend on that.
    if (tris_.empty()) return;
    nodes_.reserve(2 * tris_.size() / leafSize + 2);
    // The root is node 0, where intersect starts.
    nodes_.push_back({});
    build(0, 0, static_cast<std::uint32_t>(tris_.size()), centres);
}

// Sets node n's box from the corners of triangles [begin, end). It makes a leaf when the range is
// small. Otherwise it partitions the range at its median and recurses into two new adjacent nodes.
// Every range reaching here is non-empty: a range of 5 or more splits into halves of at least 2.
void TriangleBvh::build(std::uint32_t n, std::uint32_t begin, std::uint32_t end, std::vector<Vector3>& centres) {
    // Seeded from the first triangle rather than from infinities. This is valid because the range
    // is never empty.
    Vector3 lo = tris_[begin].a, hi = lo, clo = centres[begin], chi = clo;
    for (std::uint32_t i = begin; i < end; ++i) {
        const Tri& t = tris_[i];
        for (Vector3 p : {t.a, t.a + t.e1, t.a + t.e2}) lo = minVector(lo, p), hi = maxVector(hi, p);
        clo = minVector(clo, centres[i]), chi = maxVector(chi, centres[i]);
    }
    nodes_[n].lo = lo;
    nodes_[n].hi = hi;
    if (end - begin <= leafSize) {
        nodes_[n].first = begin;
        nodes_[n].count = end - begin;
        return;
    }
    Vector3 extent = chi - clo;
    // Picks the axis where the centres spread most, with ties going to x and then y. For example,
    // an extent of (2, 5, 5) picks y.
    int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    auto key = [axis](Vector3 c) { return axis == 0 ? c.x : axis == 1 ? c.y : c.z; };
    // For begin 0 and end 9, mid is 4: the left child gets 4 triangles and the right gets 5.
    std::uint32_t mid = begin + (end - begin) / 2;
    // Sort triangles and their centres together by the centre along the axis.
    std::vector<std::uint32_t> order(end - begin);
    std::iota(order.begin(), order.end(), begin);
    // This is a partial sort. The element with the median key lands at mid, no key before it is
    // larger and no key after it is smaller, and each half stays unordered.
    std::nth_element(order.begin(), order.begin() + (mid - begin), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return key(centres[a]) < key(centres[b]); });
    // order holds absolute indices into the range. Gathering into temporaries first keeps the
    // write-back from overwriting entries that are still to be read.
    std::vector<Tri> tris(end - begin);
    std::vector<Vector3> cs(end - begin);
    for (std::uint32_t i = 0; i < order.size(); ++i) tris[i] = tris_[order[i]], cs[i] = centres[order[i]];
    std::copy(tris.begin(), tris.end(), tris_.begin() + begin);
    std::copy(cs.begin(), cs.end(), centres.begin() + begin);

    // Children are appended as a pair, so the right child is always left + 1. nodes_ is indexed by
    // number, never held by reference, because push_back may reallocate it.
    std::uint32_t left = static_cast<std::uint32_t>(nodes_.size());
    nodes_.push_back({});
    nodes_.push_back({});
    nodes_[n].first = left;
    // A count of 0 marks an inner node for intersect. Leaves always have a count of at least 1.
    nodes_[n].count = 0;
    build(left, begin, mid, centres);
    build(left + 1, mid, end, centres);
}

namespace {
// Checks whether the ray's parameter range [0, maxT] overlaps the box, where inv is the per-axis
// reciprocal of the direction. Example: with o.x = 0, inv.x = 1 and a box from 2 to 5 on x, the
// range narrows to [2, min(maxT, 5)]. A zero direction component gives an infinite inv, so that
// slab either keeps the whole range or empties it.
bool slab(Vector3 lo, Vector3 hi, Vector3 o, Vector3 inv, float maxT) {
    float t0 = 0, t1 = maxT;
    const float os[3] = {o.x, o.y, o.z}, is[3] = {inv.x, inv.y, inv.z}, ls[3] = {lo.x, lo.y, lo.z}, hs[3] = {hi.x, hi.y, hi.z};
    for (int a = 0; a < 3; ++a) {
        float tn = (ls[a] - os[a]) * is[a], tf = (hs[a] - os[a]) * is[a];
        if (tn > tf) std::swap(tn, tf);
        if (std::isnan(tn) || std::isnan(tf)) continue;  // 0·∞ on a flat box face: keep the range
        t0 = std::max(t0, tn);
        t1 = std::min(t1, tf);
        // Once the range is empty, the remaining axes cannot bring it back.
        if (t0 > t1) return false;
    }
    return true;
}
}  // namespace

bool TriangleBvh::intersect(Vector3 o, Vector3 d, bool cullBack, RayHit& hit, float maxT, bool anyHit) const {
    if (nodes_.empty()) return false;
    // An axis-parallel ray gives ±infinity here, which slab handles.
    Vector3 inv{1.0f / d.x, 1.0f / d.y, 1.0f / d.z};
    bool found = false;
    // best shrinks with every hit, so slab then prunes whole subtrees lying past the nearest hit
    // found so far.
    float best = maxT;
    std::uint32_t stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const BvhNode& n = nodes_[stack[--top]];
        if (!slab(n.lo, n.hi, o, inv, best)) continue;
        if (n.count == 0) {
            if (top + 2 > 64) continue;  // cannot happen for 16-bit meshes (depth ≤ 15)
            stack[top++] = n.first;
            // Children are pushed in no chosen order. Only the anyHit result depends on the
            // visiting order.
            stack[top++] = n.first + 1;
            continue;
        }
        for (std::uint32_t i = n.first; i < n.first + n.count; ++i) {
            const Tri& t = tris_[i];
            // Möller–Trumbore.
            Vector3 p = cross(d, t.e2);
            float det = dot(t.e1, p);
            // det is zero when the ray is parallel to the triangle's plane. A negative det means
            // the back side faces the ray, and that case is skipped only when culling.
            if (det == 0 || (cullBack && det < 0)) continue;
            float invDet = 1.0f / det;
            Vector3 s = o - t.a;
            // A hair of tolerance: a ray through a vertex that triangles share (the centre of a
            // disc's fan, where a dot is clicked) can otherwise fall between all of them by
            // rounding.
            constexpr float edge = 1e-5f;
            // u and v are the barycentric weights of b and c. Each edge test is widened by edge on
            // both sides.
            float u = dot(s, p) * invDet;
            if (u < -edge || u > 1 + edge) continue;
            Vector3 q = cross(s, t.e1);
            float v = dot(d, q) * invDet;
            if (v < -edge || u + v > 1 + edge) continue;
            // dist is measured in multiples of d, not in unit distance. Hits at or behind the
            // origin are rejected. Since the comparison is strict, a later triangle at exactly
            // best replaces the earlier one, and a hit at exactly maxT is accepted.
            float dist = dot(t.e2, q) * invDet;
            if (dist <= 0 || dist > best) continue;
            best = dist;
            hit = {dist, t.index, u, v, det > 0};
            found = true;
            // With anyHit, the result is the first triangle accepted, not necessarily the nearest
            // one.
            if (anyHit) return true;
        }
    }
    return found;
}

}  // namespace scene
