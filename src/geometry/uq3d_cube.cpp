/*
 * Builds the box mesh face by face. fillVertexData calls buildPlaneStartingAtIndice six times and
 * passes each returned next vertex number into the following call, so every face's indices point
 * at its own vertices in the shared arrays. Each call writes a centred grid of positions, all
 * carrying the face normal, then two triangles per cell. Faces with a negative normal pass
 * clockwise so their triangles wind the other way.
 */
#include "geometry/uq3d_cube.h"

#include <string>

#include "geometry/mesh_writing.h"
#include "geometry/uq3d_log.h"

using namespace uq3d_detail;

UQ3DCube::UQ3DCube(float width, float height, float depth, int nx, int ny)
    : _width(width), _height(height), _depth(depth), _nx(nx), _ny(ny) {
    constructVBOData();
}

std::shared_ptr<UQ3DCube> UQ3DCube::meshWithGeometry(float width, float height, float depth, int nx, int ny) {
    return std::make_shared<UQ3DCube>(width, height, depth, nx, ny);
}

std::optional<std::string> UQ3DCube::parameterProblem() const {
    // The vertex total, 6 (nx + 1)(ny + 1), is formed in 64 bits so large counts cannot overflow
    // int before countProblem sees them.
    return countProblem({{"nx", _nx}, {"ny", _ny}}, 6 * (std::int64_t{_nx} + 1) * (std::int64_t{_ny} + 1));
}

// 48 is 6 faces times 8, the position, normal and two texture values that each vertex carries.
std::uint32_t UQ3DCube::estimatedVertexSize() const { return static_cast<std::uint32_t>(48 * (_nx + 1) * (_ny + 1)); }

std::uint32_t UQ3DCube::estimatedIndicesSize() const { return static_cast<std::uint32_t>(36 * _nx * _ny); }

int UQ3DCube::buildPlaneStartingAtIndice(int start, float width, float height, float translateX, float translateY,
                                         float translateZ, float normalX, float normalY, float normalZ,
                                         bool clockwise, UQ3DFloatArray& vertexData, UQ3DUShortArray& indices) const {
    const scene::Vector3 normal{normalX, normalY, normalZ};
    for (int i = 0; i <= _nx; ++i) {
        // Offsets are centred on the face: with width 4 and nx 2, i = 0, 1, 2 gives a = −2, 0, 2.
        const float a = static_cast<float>(static_cast<float>(i * width / _nx) - width / 2.0);
        for (int j = 0; j <= _ny; ++j) {
            const float b = static_cast<float>(static_cast<float>(j * height / _ny) - height / 2.0);
            scene::Vector3 position;
            if (normalZ != 0)
                position = {a + translateX, b + translateY, translateZ};
            else if (normalY != 0)
                position = {b + translateX, translateY, a + translateZ};
            else
                position = {translateX, a + translateY, b + translateZ};
            appendVertex(vertexData, position, normal, oneMinusRatio(i, _nx), ratio(j, _ny));
        }
    }
    // Vertex (column c, row r) is start + c (ny + 1) + r; each quad's two triangles.
    for (int r = 0; r < _ny; ++r) {
        for (int c = 0; c < _nx; ++c) {
            const int p = start + c * (_ny + 1) + r;
            const int q = p + _ny + 1;
            // With nx = ny = 1 and start 0, p = 0 and q = 2 give the triangles (0, 2, 1) and (1,
            // 2, 3), or (0, 1, 2) and (1, 3, 2) when clockwise.
            const int order[2][6] = {{p, q, p + 1, p + 1, q, q + 1}, {p, p + 1, q, p + 1, q + 1, q}};
            for (int index : order[clockwise ? 1 : 0]) indices.add(static_cast<std::uint16_t>(index));
        }
    }
    return start + (_nx + 1) * (_ny + 1);
}

void UQ3DCube::fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) {
    const float w = _width, h = _height, d = _depth;
    int next = buildPlaneStartingAtIndice(0, w, h, 0, 0, d / 2, 0, 0, 1, false, vertices, indices);
    UQ3DLogRawLine(UQ3DLogLevelDebug, "=== indice: " + std::to_string(next) + " ");
    UQ3DLogRawLine(UQ3DLogLevelDebug, "=== vertices: " + std::to_string(vertices.size()) + " ");
    next = buildPlaneStartingAtIndice(next, w, h, 0, 0, -d / 2, 0, 0, -1, true, vertices, indices);
    next = buildPlaneStartingAtIndice(next, h, d, w / 2, 0, 0, 1, 0, 0, false, vertices, indices);
    next = buildPlaneStartingAtIndice(next, h, d, -w / 2, 0, 0, -1, 0, 0, true, vertices, indices);
    next = buildPlaneStartingAtIndice(next, d, w, 0, h / 2, 0, 0, 1, 0, false, vertices, indices);
    buildPlaneStartingAtIndice(next, d, w, 0, -h / 2, 0, 0, -1, 0, true, vertices, indices);
}
