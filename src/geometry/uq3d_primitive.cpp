/*
 * Runs the build shared by every primitive and turns its result into renderer geometry.
 * constructMeshData checks the parameters, sizes two growable arrays from the estimates, lets
 * fillVertexData fill them, rechecks the written floats, and hands the buffers to the mesh. A
 * refusal at any step is logged once and leaves the mesh empty. geometry reads the stored bytes
 * back eight floats per vertex into three sources and one triangle element.
 */
#include "geometry/uq3d_primitive.h"

#include <cmath>
#include <cstring>

#include "geometry/uq3d_log.h"

namespace {

constexpr std::uint32_t floatsPerVertex = 8;

// The first problem in freshly written data, if any.
std::optional<std::string> dataProblem(const UQ3DFloatArray& vertices) {
    // Integer division drops a trailing partial vertex: 20 floats count as 2 vertices.
    const std::int64_t vertexCount = vertices.size() / floatsPerVertex;
    if (vertexCount > UQ3DPrimitive::maxVertexCount)
        return "the mesh would have " + std::to_string(vertexCount) +
               " vertices, more than 16-bit indices can address (65536)";
    const float* values = vertices.array();
    // Scans every float, not only positions, so a non-finite normal or texture coordinate is
    // refused too; the vertex named is i / 8.
    for (std::int32_t i = 0; i < vertices.size(); ++i) {
        if (!std::isfinite(values[i]))
            return "the parameters give a non-finite value at vertex " + std::to_string(i / floatsPerVertex);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> UQ3DPrimitive::countProblem(std::initializer_list<NamedCount> counts,
                                                       std::int64_t vertexCount) {
    for (const NamedCount& count : counts) {
        // Counts are checked in the order given, and only the first failing one is reported.
        if (count.value < 1)
            return std::string(count.name) + " must be at least 1 (got " + std::to_string(count.value) + ")";
    }
    if (vertexCount > maxVertexCount)
        return "the mesh would have " + std::to_string(vertexCount) +
               " vertices, more than 16-bit indices can address (65536)";
    return std::nullopt;
}

void UQ3DPrimitive::constructMeshData() {
    // _refusal is the failure flag for the whole build; fillVertexData may also set it through
    // refuse.
    _refusal = parameterProblem();
    if (!_refusal) {
        const std::uint32_t vertexEstimate = estimatedVertexSize();
        const std::uint32_t indexEstimate = estimatedIndicesSize();
        // A zero estimate would give capacity 0, so the default one-element array is used instead.
        UQ3DFloatArray vertices = vertexEstimate ? UQ3DFloatArray(vertexEstimate) : UQ3DFloatArray();
        UQ3DUShortArray indices = indexEstimate ? UQ3DUShortArray(indexEstimate) : UQ3DUShortArray();
        fillVertexData(vertices, indices);
        // Skipped when fillVertexData already refused, so the logged reason is the first one
        // found.
        if (!_refusal) _refusal = dataProblem(vertices);
        if (!_refusal) {
            // The arrays are this build's own: keep their buffers rather than copy them.
            const auto vertexBytes = static_cast<std::uint32_t>(vertices.size()) * 4;
            const auto indexCount = static_cast<std::uint32_t>(indices.size());
            // releaseArray leaves the local arrays holding no buffer, so their destructors free
            // nothing the mesh now owns.
            adoptVertexData(vertices.releaseArray(), vertexBytes);
            adoptIndices(indices.releaseArray(), indexCount * 2, indexCount);
        }
    }
    if (_refusal) {
        UQ3DLog(UQ3DLogLevelError, "%s: %s; the mesh is empty", primitiveName(), _refusal->c_str());
        // Cleared after logging, so the reason is reported once and does not carry into a later
        // build.
        _refusal.reset();
    }
    // Written even for an empty mesh: stride 32, position at byte 0, normal at 12 and texture
    // coordinates at 24; the other offsets keep their previous values.
    UQ3DGLVBOData& layout = *vboData();
    layout.stride = floatsPerVertex * 4;
    layout.positionOffset = 0;
    layout.normalOffset = 12;
    layout.uvOffset = 24;
}

std::shared_ptr<scene::Geometry> UQ3DPrimitive::geometry() const {
    // Vertices are read eight floats at a time whatever the layout record says, so never past
    // the end of the data.
    std::size_t n = numberOfVertices();
    // Example: 10 vertices claimed but only 256 bytes stored gives 256 / 32 = 8.
    n = std::min<std::size_t>(n, vertexDataSize() / (floatsPerVertex * 4));
    const std::size_t k = numberOfElements();

    scene::GeometrySource positions{scene::SourceSemantic::vertex, {}, {}};
    scene::GeometrySource normals{scene::SourceSemantic::normal, {}, {}};
    scene::GeometrySource texcoords{scene::SourceSemantic::texcoord, {}, {}};
    positions.vectors.resize(n);
    normals.vectors.resize(n);
    texcoords.points.resize(n);
    const std::uint8_t* bytes = vertexData();
    for (std::size_t i = 0; i < n; ++i) {
        float v[floatsPerVertex];
        // memcpy instead of reading through a cast float pointer, so the byte data need not be
        // float-aligned.
        std::memcpy(v, bytes + i * sizeof v, sizeof v);
        positions.vectors[i] = {v[0], v[1], v[2]};
        normals.vectors[i] = {v[3], v[4], v[5]};
        texcoords.points[i] = {v[6], v[7]};
    }

    scene::GeometryElement element;
    element.primitiveType = scene::PrimitiveType::triangles;
    // The same clamp for indices, at two bytes each.
    const std::size_t available = std::min<std::size_t>(k, indexDataSize() / 2);
    element.indices.resize(available);
    if (available > 0) std::memcpy(element.indices.data(), indices(), available * 2);
    element.primitiveCount = available / 3;  // k / 3 whenever the index bytes hold k indices
    element.bytesPerIndex = 2;

    std::vector<scene::GeometrySource> sources;
    sources.reserve(3);
    sources.push_back(std::move(positions));
    sources.push_back(std::move(normals));
    sources.push_back(std::move(texcoords));
    return std::make_shared<scene::Geometry>(std::move(sources), std::move(element));
}
