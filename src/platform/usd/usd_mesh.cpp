/*
 * Converts a USD Mesh prim into an indexed triangle mesh in world space and computes the mesh's
 * world bounds. triangulateMesh checks points, face counts, face indices and holes, and charges
 * the mesh's triangles to the shared budget. It then reads normals, texture coordinates and
 * display colour through primvar(), which checks each one against the Topology counts. Next it
 * uses the points as vertices or welds distinct (point, normal, uv) corners, and fans each face
 * into triangles, flipping the winding for left-handed or mirrored meshes. Finally it transforms
 * positions and normals and derives area-weighted normals when none are authored; refuse turns any
 * inconsistency into a ReadError.
 */
#include "platform/usd/usd_mesh.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/usd/read_error.h"
#include "platform/scene/vector_math.h"

namespace usd {
namespace {

// USD's varying is read as vertex; constant, uniform and faceVarying give one value per mesh, per
// face and per face corner.
enum class Interpolation { constant, uniform, vertex, faceVarying };

// Corners counts the entries of faceVertexIndices, one for each corner of every face, in face
// order.
struct Topology {
    std::size_t points = 0, faces = 0, corners = 0;
};

// Puts the mesh path in front of the reason; guardedRead later capitalises the message and ends it
// with a full stop.
[[noreturn]] void refuse(const Prim& mesh, const std::string& why) { throw ReadError("the mesh " + mesh.path.text() + " " + why); }

bool allFinite(const std::vector<float>& values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// A primvar checked against the topology: where each face corner finds its value.
struct Primvar {
    // These pointers point into the prim's attributes, so a Primvar is usable only while the prim
    // lives; a default Primvar is empty and tests false.
    const std::vector<float>* values = nullptr;
    int arity = 0;
    Interpolation interpolation = Interpolation::vertex;
    const std::vector<std::int32_t>* indices = nullptr;

    explicit operator bool() const { return values != nullptr; }
    // The value count is the number of floats divided by the arity: 12 floats of arity 3 are 4
    // values.
    std::size_t valueCount() const { return values->size() / static_cast<std::size_t>(arity); }
    bool perPoint() const { return interpolation == Interpolation::constant || interpolation == Interpolation::vertex; }
    std::uint32_t index(std::size_t face, std::size_t corner, std::uint32_t point) const {
        // Picks the slot a corner reads: 0 for constant, the face for uniform, the point for
        // vertex and the running corner for faceVarying; an indices array then maps that slot to a
        // value.
        const std::size_t base = interpolation == Interpolation::constant  ? 0
                                 : interpolation == Interpolation::uniform ? face
                                 : interpolation == Interpolation::vertex  ? point
                                                                           : corner;
        return indices ? static_cast<std::uint32_t>((*indices)[base]) : static_cast<std::uint32_t>(base);
    }
    const float* at(std::uint32_t i) const { return values->data() + std::size_t(i) * std::size_t(arity); }
};

// Returns an empty primvar when the attribute is absent or has another shape. `fallback` applies
// only when no interpolation is authored, and an unknown interpolation throws.
Primvar primvar(const Prim& mesh, const std::string& name, int arity, Interpolation fallback, const Topology& t) {
    const Attribute* a = mesh.attribute(name);
    // Another type under the name is not what the preview looks for (texCoord3f, say).
    if (!a || !a->isArray || a->arity != arity || a->realArray.empty()) return {};
    if (!allFinite(a->realArray)) refuse(mesh, "has a value in " + name + " that is not a finite number");
    Primvar p{&a->realArray, arity, fallback, nullptr};
    if (const std::string& i = a->interpolation; i == "constant") p.interpolation = Interpolation::constant;
    else if (i == "uniform") p.interpolation = Interpolation::uniform;
    else if (i == "vertex" || i == "varying") p.interpolation = Interpolation::vertex;
    else if (i == "faceVarying") p.interpolation = Interpolation::faceVarying;
    else if (!i.empty()) refuse(mesh, "gives " + name + " the unknown interpolation \"" + i + "\"");
    // Indices are range-checked against the value count before use, so at() stays inside the
    // array; when indices are present, they rather than the values must match the topology.
    if (const Attribute* indices = mesh.attribute(name + ":indices"); indices && !indices->intArray.empty()) {
        p.indices = &indices->intArray;
        const std::size_t values = p.valueCount();
        for (std::int32_t i : indices->intArray)
            if (i < 0 || std::size_t(i) >= values)
                refuse(mesh, "has the index " + std::to_string(i) + " in " + name + ":indices, out of range for " +
                                 std::to_string(values) + " values");
    }
    const std::size_t count = p.indices ? p.indices->size() : p.valueCount();
    const std::size_t needed = p.interpolation == Interpolation::constant  ? 1
                               : p.interpolation == Interpolation::uniform ? t.faces
                               : p.interpolation == Interpolation::vertex  ? t.points
                                                                           : t.corners;
    // Constant needs at least one value and the others need exactly one per slot: vertex texture
    // coordinates with 6 values on 8 points throw, naming 6 and 8.
    if (p.interpolation == Interpolation::constant ? count < 1 : count != needed)
        refuse(mesh, "has " + std::to_string(count) + " values in " + name + " where its topology needs " +
                         std::to_string(needed));
    return p;
}

// Two corners share a vertex only when the point, normal index and texture index all agree; a
// missing primvar contributes 0.
struct CornerKey {
    std::uint32_t point, normal, uv;
    friend bool operator==(const CornerKey&, const CornerKey&) = default;
};
struct CornerKeyHash {
    // Mixes the three indices by multiplying and xor-shifting, so keys that differ in any field
    // spread across buckets.
    std::size_t operator()(const CornerKey& k) const {
        std::uint64_t h = k.point * 0x9E3779B97F4A7C15ull;
        h ^= (h >> 29) + k.normal * 0xBF58476D1CE4E5B9ull;
        h ^= (h >> 31) + k.uv * 0x94D049BB133111EBull;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
};

scene::Vector3 point3(const float* p) { return {p[0], p[1], p[2]}; }

// Reads only the 3×3 block, without translation; its determinant is the same read row-wise or
// column-wise, and a negative value means the transform mirrors.
float determinant3(const scene::Matrix4& m) {
    return m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) + m[2] * (m[4] * m[9] - m[5] * m[8]);
}

}  // namespace

ModelMesh triangulateMesh(const Prim& mesh, const scene::Matrix4& world, std::string_view textureCoordinates,
                          std::uint64_t& triangleBudget) {
    ModelMesh out;
    out.path = mesh.path.text();
    const Attribute* pointsAttribute = mesh.attribute("points");
    const Attribute* countsAttribute = mesh.attribute("faceVertexCounts");
    const Attribute* indicesAttribute = mesh.attribute("faceVertexIndices");
    // A mesh missing any of these three attributes comes back empty with only its path set,
    // instead of being refused.
    if (!pointsAttribute || !countsAttribute || !indicesAttribute) return out;
    if (!pointsAttribute->isArray || pointsAttribute->arity != 3) refuse(mesh, "has points that are not 3D points");
    if (!countsAttribute->isArray || !indicesAttribute->isArray || countsAttribute->typeName != "int" ||
        indicesAttribute->typeName != "int")
        refuse(mesh, "has faceVertexCounts or faceVertexIndices that are not int[]");
    const std::vector<float>& points = pointsAttribute->realArray;
    const std::vector<std::int32_t>& counts = countsAttribute->intArray;
    const std::vector<std::int32_t>& indices = indicesAttribute->intArray;
    Topology topology{points.size() / 3, counts.size(), indices.size()};

    for (std::size_t i = 0; i < points.size(); ++i)
        if (!std::isfinite(points[i])) refuse(mesh, "has a point that is not a finite number (point " + std::to_string(i / 3) + ")");
    // The sum is taken in 64 bits so that many large counts cannot overflow before the comparison.
    std::uint64_t corners = 0;
    for (std::size_t f = 0; f < counts.size(); ++f) {
        if (counts[f] < 0) refuse(mesh, "has a face with a negative vertex count (face " + std::to_string(f) + ")");
        corners += std::uint64_t(counts[f]);
    }
    // Later loops walk faceVertexIndices face by face using counts, so this equality keeps them
    // inside the array.
    if (corners != indices.size())
        refuse(mesh, "has faceVertexCounts adding up to " + std::to_string(corners) + " but " +
                         std::to_string(indices.size()) + " faceVertexIndices");
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || std::size_t(indices[i]) >= topology.points)
            refuse(mesh, "has faceVertexIndices[" + std::to_string(i) + "] = " + std::to_string(indices[i]) +
                             ", out of range for " + std::to_string(topology.points) + " points");
    std::vector<bool> hole(counts.size(), false);
    if (const Attribute* holes = mesh.attribute("holeIndices")) {
        for (std::int32_t h : holes->intArray) {
            if (h < 0 || std::size_t(h) >= counts.size())
                refuse(mesh, "has the hole index " + std::to_string(h) + ", which is not a face");
            hole[std::size_t(h)] = true;
        }
    }
    // Faces of fewer than three vertices draw nothing, as in other USD renderers.
    std::uint64_t triangleCount = 0;
    // A face of n vertices fans into n − 2 triangles, so a quad and a pentagon give 5.
    for (std::size_t f = 0; f < counts.size(); ++f)
        if (!hole[f] && counts[f] >= 3) triangleCount += std::uint64_t(counts[f] - 2);
    // This check comes before any vertex or triangle storage is allocated; the reduced budget
    // carries over to the next mesh.
    if (triangleCount > triangleBudget) throw ReadError("the model has more triangles than this preview draws");
    triangleBudget -= triangleCount;

    // primvars:normals defaults to constant. The plain normals attribute, which defaults to
    // vertex, is tried only when that primvar is missing or has another shape.
    Primvar normals = primvar(mesh, "primvars:normals", 3, Interpolation::constant, topology);
    if (!normals) normals = primvar(mesh, "normals", 3, Interpolation::vertex, topology);
    const Primvar uv = primvar(mesh, "primvars:" + std::string(textureCoordinates), 2, Interpolation::constant, topology);
    // Indices are not applied to the mean: a varying colour averages its values array, so red (1,
    // 0, 0) and blue (0, 0, 1) give (0.5, 0, 0.5).
    if (const Primvar color = primvar(mesh, "primvars:displayColor", 3, Interpolation::constant, topology)) {
        // The scene draws one colour per material: a varying colour shows as its mean.
        LinearColor c;
        if (color.interpolation == Interpolation::constant) {
            const float* v = color.at(color.index(0, 0, 0));
            c = {v[0], v[1], v[2]};
        } else {
            double sum[3] = {0, 0, 0};
            const std::size_t n = color.valueCount();
            for (std::size_t i = 0; i < n; ++i)
                for (int k = 0; k < 3; ++k) sum[k] += color.at(std::uint32_t(i))[k];
            c = {float(sum[0] / double(n)), float(sum[1] / double(n)), float(sum[2] / double(n))};
        }
        out.displayColor = c;
    }
    // Only the first number counts, and any nonzero value makes the mesh double-sided.
    if (const Attribute* d = mesh.attribute("doubleSided"); d && !d->numbers.empty()) out.doubleSided = d->numbers[0] != 0;
    const Attribute* orientation = mesh.attribute("orientation");
    const bool leftHanded = orientation && !orientation->texts.empty() && orientation->texts[0] == "leftHanded";
    // A negative determinant means the transform mirrors. The flip below is set when exactly one
    // of mirroring and left-handed orientation holds, because both together cancel.
    const bool mirrored = determinant3(world) < 0;

    // Corner c of face f is the vertex corner[c]: the point itself while every primvar varies per
    // point, otherwise a welded (point, normal, uv) combination.
    const bool perPoint = (!normals || normals.perPoint()) && (!uv || uv.perPoint());
    // Constant and vertex primvars look values up by point, so the points can serve as vertices;
    // any uniform or faceVarying primvar forces welding.
    std::vector<std::uint32_t> cornerVertex(indices.size());
    std::vector<std::uint32_t> vertexPoint;  // the point of each vertex
    std::vector<std::uint32_t> vertexNormal, vertexUv;
    if (perPoint) {
        vertexPoint.resize(topology.points);
        for (std::size_t p = 0; p < topology.points; ++p) vertexPoint[p] = std::uint32_t(p);
        for (std::size_t c = 0; c < indices.size(); ++c) cornerVertex[c] = std::uint32_t(indices[c]);
        if (normals) {
            vertexNormal.resize(topology.points);
            for (std::size_t p = 0; p < topology.points; ++p) vertexNormal[p] = normals.index(0, 0, std::uint32_t(p));
        }
        if (uv) {
            vertexUv.resize(topology.points);
            for (std::size_t p = 0; p < topology.points; ++p) vertexUv[p] = uv.index(0, 0, std::uint32_t(p));
        }
    } else {
        // One slot per corner covers the case where no two corners weld. For example, a cube with
        // faceVarying normals has 8 points and 24 corners, and each point carries three face
        // normals, so it ends with 24 vertices.
        std::unordered_map<CornerKey, std::uint32_t, CornerKeyHash> welded;
        welded.reserve(indices.size());
        std::size_t c = 0;
        for (std::size_t f = 0; f < counts.size(); ++f) {
            for (std::int32_t k = 0; k < counts[f]; ++k, ++c) {
                const std::uint32_t p = std::uint32_t(indices[c]);
                const CornerKey key{p, normals ? normals.index(f, c, p) : 0, uv ? uv.index(f, c, p) : 0};
                // A new vertex gets the current vertex count as its number, which is read before
                // the push below.
                const auto [it, added] = welded.try_emplace(key, std::uint32_t(vertexPoint.size()));
                if (added) {
                    vertexPoint.push_back(p);
                    if (normals) vertexNormal.push_back(key.normal);
                    if (uv) vertexUv.push_back(key.uv);
                }
                cornerVertex[c] = it->second;
            }
        }
    }

    // Fan each face from its first corner, front faces counter-clockwise.
    const bool flip = leftHanded != mirrored;
    out.triangles.reserve(std::size_t(triangleCount) * 3);
    std::size_t first = 0;
    // first advances in the loop header, so holes and short faces that are skipped still move it
    // past their corners.
    for (std::size_t f = 0; f < counts.size(); first += std::size_t(counts[f]), ++f) {
        if (hole[f] || counts[f] < 3) continue;
        // A pentagon with corners 0 to 4 gives (0, 1, 2), (0, 2, 3) and (0, 3, 4); flipping swaps
        // the last two corners of each.
        for (std::int32_t k = 1; k + 1 < counts[f]; ++k) {
            const std::uint32_t a = cornerVertex[first], b = cornerVertex[first + std::size_t(k)],
                                c = cornerVertex[first + std::size_t(k) + 1];
            out.triangles.insert(out.triangles.end(), {a, flip ? c : b, flip ? b : c});
        }
    }

    const std::size_t vertexCount = vertexPoint.size();
    out.positions.reserve(vertexCount);
    for (std::size_t v = 0; v < vertexCount; ++v)
        out.positions.push_back(scene::transformPoint(world, point3(&points[std::size_t(vertexPoint[v]) * 3])));

    // Normals in world space: authored ones through the inverse transpose, missing ones from the
    // area-weighted faces around each vertex (triangles are already in world space and wound
    // front-facing counter-clockwise).
    if (normals) {
        out.normals.reserve(vertexCount);
        // Only the 3×3 part of the inverse is applied, which drops translation, and the result is
        // renormalised because scaling changes its length.
        const scene::Matrix4 inverse = scene::inverse(world);
        for (std::size_t v = 0; v < vertexCount; ++v) {
            const scene::Vector3 n = point3(normals.at(vertexNormal[v]));
            const scene::Vector3 w{n.x * inverse[0] + n.y * inverse[1] + n.z * inverse[2],
                                   n.x * inverse[4] + n.y * inverse[5] + n.z * inverse[6],
                                   n.x * inverse[8] + n.y * inverse[9] + n.z * inverse[10]};
            out.normals.push_back(scene::normalize(w));
        }
    } else {
        out.normals.resize(vertexCount);
        // Per point, so that vertices split at a texture seam still share one normal.
        std::vector<scene::Vector3> pointNormals(topology.points);
        // The length of the unnormalised cross product is twice the triangle's area, so larger
        // faces weigh more in each sum.
        for (std::size_t t = 0; t + 2 < out.triangles.size(); t += 3) {
            const std::uint32_t a = out.triangles[t], b = out.triangles[t + 1], c = out.triangles[t + 2];
            const scene::Vector3 n = scene::cross(out.positions[b] - out.positions[a], out.positions[c] - out.positions[a]);
            // Normals are summed by source point, so all welded copies of a point get the same
            // normal.
            for (std::uint32_t v : {a, b, c}) pointNormals[vertexPoint[v]] = pointNormals[vertexPoint[v]] + n;
        }
        for (std::size_t v = 0; v < vertexCount; ++v) {
            const scene::Vector3 n = pointNormals[vertexPoint[v]];
            // A point whose face normals cancel, or whose faces are degenerate, gets the up
            // vector.
            out.normals[v] = scene::length(n) > 0 ? scene::normalize(n) : scene::Vector3{0, 1, 0};
        }
    }
    if (uv) {
        out.textureCoordinates.resize(vertexCount);
        for (std::size_t v = 0; v < vertexCount; ++v) {
            const float* st = uv.at(vertexUv[v]);
            out.textureCoordinates[v] = {st[0], st[1]};
        }
    }
    return out;
}

Bounds meshExtent(const Prim& mesh, const scene::Matrix4& world) {
    Bounds bounds = Bounds::empty();
    // An authored extent takes precedence over the points.
    if (const Attribute* extent = mesh.attribute("extent")) {
        const std::vector<float>& e = extent->realArray;
        if (!extent->isArray || extent->arity != 3 || e.size() != 6 || !allFinite(e) || e[0] > e[3] || e[1] > e[4] ||
            e[2] > e[5])
            refuse(mesh, "has a malformed extent (two finite corners, the smaller first, are needed)");
        // Bit 0 chooses x, bit 1 chooses y and bit 2 chooses z from the maximum corner, so corner
        // 5 is (max x, min y, max z). Transforming all eight corners keeps the box enclosing the
        // mesh under rotation.
        for (int corner = 0; corner < 8; ++corner)
            bounds.add(scene::transformPoint(world, {e[corner & 1 ? 3 : 0], e[corner & 2 ? 4 : 1], e[corner & 4 ? 5 : 2]}));
        return bounds;
    }
    // Without an extent, each complete point is transformed; points of another arity leave the
    // bounds empty.
    if (const Attribute* points = mesh.attribute("points"); points && points->arity == 3) {
        for (std::size_t i = 0; i + 2 < points->realArray.size(); i += 3)
            bounds.add(scene::transformPoint(world, point3(&points->realArray[i])));
    }
    return bounds;
}

}  // namespace usd
