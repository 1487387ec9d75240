/*
 * Serialises a built mesh as one JSON line or as OBJ text. Both paths copy the mesh's interleaved
 * vertex floats and 16-bit indices through vertexFloats and indexValues. Those helpers clamp each
 * copy to the byte size the mesh reports.
 */
#include "mesh_output.h"

#include <cstring>
#include <vector>

#include <fmt/format.h>

#include "json_values.h"

namespace uq3d_export {

namespace {

// These are the offsets meshObj reads: 0–2 position, 3–5 normal, 6–7 texture coordinates.
constexpr std::size_t floatsPerVertex = 8;

std::vector<float> vertexFloats(const UQ3DGLMesh& mesh) {
    std::vector<float> floats(static_cast<std::size_t>(mesh.numberOfVertices()) * floatsPerVertex);
    // The copy is clamped to what the buffer holds. For example, 10 vertices want 80 floats, but a
    // 256-byte buffer allows only 64.
    floats.resize(std::min<std::size_t>(floats.size(), mesh.vertexDataSize() / sizeof(float)));
    if (!floats.empty()) std::memcpy(floats.data(), mesh.vertexData(), floats.size() * sizeof(float));
    return floats;
}

std::vector<std::uint16_t> indexValues(const UQ3DGLMesh& mesh) {
    // Taking the smaller count means 36 elements with a 60-byte buffer yields 30 indices.
    std::vector<std::uint16_t> indices(std::min<std::size_t>(mesh.numberOfElements(), mesh.indexDataSize() / 2));
    if (!indices.empty()) std::memcpy(indices.data(), mesh.indices(), indices.size() * 2);
    return indices;
}

}  // namespace

std::string meshJson(const UQ3DGLMesh& mesh) {
    // The two counts come from the mesh rather than from the clamped arrays, so they can exceed
    // the array lengths.
    const FloatJson json = {{"vertices", vertexFloats(mesh)},
                            {"indices", indexValues(mesh)},
                            {"numberOfVertices", mesh.numberOfVertices()},
                            {"numberOfElements", mesh.numberOfElements()}};
    return jsonLine(json);
}

std::string meshObj(const UQ3DGLMesh& mesh, const std::string& title) {
    const std::vector<float> floats = vertexFloats(mesh);
    const std::vector<std::uint16_t> indices = indexValues(mesh);
    // A partial trailing vertex is dropped, so 64 floats gives 8 vertices.
    const std::size_t vertexCount = floats.size() / floatsPerVertex;
    std::string out = "# " + title + "\n# " + std::to_string(vertexCount) + " vertices, " +
                      std::to_string(indices.size() / 3) + " triangles\no " + title + "\n";
    auto line = [&out](const char* tag, std::initializer_list<float> values) {
        out += tag;
        for (float v : values) out += fmt::format(" {:.9g}", v);  // reads back to the same float
        out += '\n';
    };
    for (std::size_t i = 0; i < vertexCount; ++i) line("v", {floats[8 * i], floats[8 * i + 1], floats[8 * i + 2]});
    for (std::size_t i = 0; i < vertexCount; ++i) line("vn", {floats[8 * i + 3], floats[8 * i + 4], floats[8 * i + 5]});
    // The kit's v runs down the picture; OBJ's runs up.
    for (std::size_t i = 0; i < vertexCount; ++i) line("vt", {floats[8 * i + 6], 1.0f - floats[8 * i + 7]});
    // Only whole triangles are written, so 7 indices produce 2 faces.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        out += 'f';
        for (std::size_t k = 0; k < 3; ++k) {
            // Adding 1 promotes the index to int, so 65535 becomes 65536 without wrapping. The v,
            // vt and vn lines are written one per vertex in the same order, so one number serves
            // all three.
            const std::string n = std::to_string(indices[t + k] + 1);  // OBJ counts from 1
            out += ' ' + n + '/' + n + '/' + n;
        }
        out += '\n';
    }
    return out;
}

}  // namespace uq3d_export
