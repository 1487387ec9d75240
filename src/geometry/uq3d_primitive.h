#pragma once
// The base of every procedural mesh: a fixed build procedure and the export to the renderer.
//
// Layout of every primitive: eight floats per vertex (position x, y, z; unit normal x, y, z;
// texture u, v), stride 32 bytes, and unsigned 16-bit indices, three per triangle.
//
// Building (constructMeshData): the primitive first checks its parameters; then two growable
// arrays are created at the estimated capacities, fillVertexData appends to them, and the result
// becomes the mesh data. Parameters the formulas cannot take (subdivision counts below 1, more
// than 65,536 vertices, and the limits each primitive names) give an empty mesh and one ERROR
// log line that says why; so does any non-finite value in the vertices. A mesh never holds NaN.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "geometry/uq3d_gl_mesh.h"
#include "geometry/uq3d_growable_array.h"
#include "platform/scene/geometry.h"

class UQ3DPrimitive : public UQ3DGLMesh {
public:
    // Appends eight floats per vertex and three indices per triangle. Writes nothing here.
    virtual void fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) {}
    // Expected number of vertex floats and of indices: capacity hints, 0 when unknown.
    virtual std::uint32_t estimatedVertexSize() const { return 0; }
    virtual std::uint32_t estimatedIndicesSize() const { return 0; }

    // A new renderer geometry made from the current data: positions, normals and texture
    // coordinates (three sources, in that order) and one triangle element holding a copy of the
    // indices (numberOfElements / 3 triangles). Each call builds an independent geometry.
    std::shared_ptr<scene::Geometry> geometry() const;

    // The largest vertex count 16-bit indices can address.
    static constexpr std::int64_t maxVertexCount = 65536;

protected:
    void constructMeshData() override;

    // The class name used in log lines.
    virtual const char* primitiveName() const { return "UQ3DPrimitive"; }
    // Why the stored parameters cannot make a mesh, or nothing when they can. Checked before the
    // estimates are asked, so the estimates may assume valid parameters.
    virtual std::optional<std::string> parameterProblem() const { return std::nullopt; }
    // Called from fillVertexData when the data cannot be made after all (an unreadable file, say):
    // whatever was written is dropped and the mesh stays empty.
    void refuse(std::string reason) { _refusal = std::move(reason); }

    // The common parameter check: each named count at least 1, then the vertex count in range.
    struct NamedCount {
        const char* name;
        std::int64_t value;
    };
    static std::optional<std::string> countProblem(std::initializer_list<NamedCount> counts,
                                                   std::int64_t vertexCount);

private:
    std::optional<std::string> _refusal;
};
