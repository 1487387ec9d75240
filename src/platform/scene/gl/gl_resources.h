#pragma once
// GPU copies of geometries and images, made on first use and dropped when their source is gone.

#include <QOpenGLFunctions_3_3_Core>

#include <map>
#include <memory>

#include "platform/scene/geometry.h"
#include "platform/scene/image.h"

namespace scene::gl {

struct GpuMesh {
    std::weak_ptr<const Geometry> source;
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0, lodIndexBuffer = 0;
    GLsizei indexCount = 0;     // full detail
    GLsizei lodIndexCount = 0;  // simplified; 0 when no simpler mesh was worth making
    bool lodTried = false;      // the simplified mesh is made the first time it is wanted
    // The triangles that can face an eye on the mesh's +Z axis: all a billboarded node ever
    // shows (made the first time it is wanted; 0 when none).
    GLuint facingIndexBuffer = 0;
    GLsizei facingIndexCount = 0;
    bool facingTried = false;
};

// Interleaved vertex layout of an uploaded mesh: position, normal, texcoord, tangent (xyz, w).
constexpr int meshVertexFloats = 12;

class MeshCache {
public:
    explicit MeshCache(QOpenGLFunctions_3_3_Core* f) : f_(f) {}
    ~MeshCache();  // forgets the GL objects; clear() deletes them (needs the context)
    // The uploaded mesh; null for a geometry without positions or triangles. With
    // `wantLevelOfDetail` its simplified mesh is made too, if not yet tried.
    const GpuMesh* get(const std::shared_ptr<const Geometry>& geometry, GLuint instanceBuffer, bool wantLevelOfDetail,
                       bool wantFacing = false);
    // Deletes meshes whose geometry no longer exists.
    void collect();
    void clear();

private:
    void buildLevelOfDetail(GpuMesh& mesh, const Geometry& geometry);
    void buildFacing(GpuMesh& mesh, const Geometry& geometry);
    void release(GpuMesh& mesh);

    QOpenGLFunctions_3_3_Core* f_;
    std::map<const Geometry*, GpuMesh> meshes_;
};

class TextureCache {
public:
    explicit TextureCache(QOpenGLFunctions_3_3_Core* f) : f_(f) {}
    ~TextureCache();  // forgets the GL objects; clear() deletes them (needs the context)
    // A mipmapped texture; `srgb` decodes colour to linear when sampled (not for normal maps).
    GLuint get(const ImagePtr& image, bool srgb);
    void collect();
    void clear();

private:
    struct Entry {
        std::weak_ptr<const Image> source;
        GLuint texture = 0;
    };
    QOpenGLFunctions_3_3_Core* f_;
    std::map<std::pair<const Image*, bool>, Entry> textures_;
};

// A vertex array over new vertex and index buffers (32-bit indices): position, normal, texcoord
// and tangent from the vertices, a texture-array layer after them when floatsPerVertex is 13, and
// the per-instance attributes from instanceBuffer.
GLuint uploadVertexArray(QOpenGLFunctions_3_3_Core& f, const std::vector<float>& vertices, int floatsPerVertex,
                         const std::vector<std::uint32_t>& indices, GLuint instanceBuffer, GLuint& vertexBuffer, GLuint& indexBuffer);

// Per-vertex tangents (xyz, handedness in w) from positions, normals and texture coordinates.
std::vector<float> interleaveWithTangents(const Geometry& geometry);
// The triangles a billboarded node can show: those front-facing (counter-clockwise) from some
// eye on the +Z axis in front of the mesh. Degenerate triangles are dropped.
std::vector<std::uint32_t> facingIndices(const Geometry& geometry);
// Indices of a simplified mesh that looks the same when only a few pixels wide; empty when the
// simplification would not save at least half the triangles.
std::vector<std::uint32_t> simplifiedIndices(const Geometry& geometry);

}  // namespace scene::gl
