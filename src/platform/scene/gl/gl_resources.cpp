/*
 * Makes and keeps the GL copies of geometries and images: interleaved vertex arrays with tangents,
 * reduced and eye-facing index buffers, and mipmapped textures. MeshCache and TextureCache key
 * their entries by the source's address and hold only a weak pointer to it, so each lookup checks
 * that the entry still belongs to the same living object before reusing it. collect() deletes the
 * GL objects of sources that are gone, and clear() deletes them all; both, like get(), call GL and
 * need the context current. A mesh's simplified and eye-facing index buffers are built only the
 * first time a caller asks for them.
 */
#include "platform/scene/gl/gl_resources.h"

#include <meshoptimizer.h>

#include <cmath>

#include "platform/scene/gl/gl_shaders.h"
#include "platform/scene/vector_math.h"

namespace scene::gl {

// Each triangle adds its tangent and bitangent to all three of its corners, so a shared vertex
// ends with the sum over its triangles; the sums are then made orthogonal to the normal per
// vertex.
std::vector<float> interleaveWithTangents(const Geometry& g) {
    const GeometrySource* pos = g.source(SourceSemantic::vertex);
    const GeometrySource* nor = g.source(SourceSemantic::normal);
    const GeometrySource* uv = g.source(SourceSemantic::texcoord);
    std::size_t n = pos ? pos->vectors.size() : 0;
    bool hasNormals = nor && nor->vectors.size() == n;
    bool hasUV = uv && uv->points.size() == n;
    std::vector<Vector3> tan(n), bit(n);
    const auto& idx = g.element().indices;
    if (hasUV) {
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            std::size_t a = idx[i], b = idx[i + 1], c = idx[i + 2];
            if (a >= n || b >= n || c >= n) continue;
            Vector3 e1 = pos->vectors[b] - pos->vectors[a], e2 = pos->vectors[c] - pos->vectors[a];
            float du1 = static_cast<float>(uv->points[b].x - uv->points[a].x), dv1 = static_cast<float>(uv->points[b].y - uv->points[a].y);
            float du2 = static_cast<float>(uv->points[c].x - uv->points[a].x), dv2 = static_cast<float>(uv->points[c].y - uv->points[a].y);
            float det = du1 * dv2 - du2 * dv1;
            // A triangle whose texture coordinates have no area has no defined tangent; dividing
            // by its near-zero determinant would flood its corners with huge values.
            if (std::fabs(det) < 1e-20f) continue;
            float r = 1 / det;
            // Example: uv a=(0,0), b=(1,0), c=(0,1) gives du1=1, dv1=0, du2=0, dv2=1, det=1, so
            // t=e1 and bt=e2.
            Vector3 t = (e1 * dv2 - e2 * dv1) * r;
            Vector3 bt = (e2 * du1 - e1 * du2) * r;
            for (std::size_t v : {a, b, c}) tan[v] = tan[v] + t, bit[v] = bit[v] + bt;
        }
    }
    std::vector<float> out(n * meshVertexFloats);
    for (std::size_t i = 0; i < n; ++i) {
        float* o = &out[i * meshVertexFloats];
        Vector3 p = pos->vectors[i];
        // Missing normals, or a count that differs from the positions', fall back to +Z for every
        // vertex.
        Vector3 nn = hasNormals ? nor->vectors[i] : Vector3{0, 0, 1};
        Vector3 t = normalize(tan[i] - nn * dot(nn, tan[i]));
        // Mirrored texture coordinates put the bitangent opposite cross(n, t) and give w = -1.
        float w = dot(cross(nn, t), bit[i]) < 0 ? -1.0f : 1.0f;
        o[0] = p.x, o[1] = p.y, o[2] = p.z;
        o[3] = nn.x, o[4] = nn.y, o[5] = nn.z;
        o[6] = hasUV ? static_cast<float>(uv->points[i].x) : 0, o[7] = hasUV ? static_cast<float>(uv->points[i].y) : 0;
        o[8] = t.x, o[9] = t.y, o[10] = t.z, o[11] = w;
    }
    return out;
}

// Triangles with an index past the positions and triangles of zero area are dropped.
std::vector<std::uint32_t> facingIndices(const Geometry& g) {
    const GeometrySource* pos = g.source(SourceSemantic::vertex);
    const auto& idx = g.element().indices;
    std::vector<std::uint32_t> out;
    if (!pos) return out;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (idx[i] >= pos->vectors.size() || idx[i + 1] >= pos->vectors.size() || idx[i + 2] >= pos->vectors.size()) continue;
        Vector3 a = pos->vectors[idx[i]], b = pos->vectors[idx[i + 1]], c = pos->vectors[idx[i + 2]];
        Vector3 n = cross(b - a, c - a);
        if (length(n) == 0) continue;
        // Front-facing from (0, 0, d) means n·((0, 0, d) − a) > 0: true for large d when n.z > 0;
        // otherwise it is largest for the nearest eye, d = 0.
        if (n.z > 0 || dot(n, -a) > 0) out.insert(out.end(), {idx[i], idx[i + 1], idx[i + 2]});
    }
    return out;
}

std::vector<std::uint32_t> simplifiedIndices(const Geometry& g) {
    const GeometrySource* pos = g.source(SourceSemantic::vertex);
    const auto& idx16 = g.element().indices;
    // A trailing partial triangle is ignored.
    std::size_t count = idx16.size() / 3 * 3;
    // Meshes under 64 triangles are not worth simplifying.
    if (!pos || count < 3 * 64) return {};
    std::vector<std::uint32_t> idx(idx16.begin(), idx16.begin() + static_cast<std::ptrdiff_t>(count));
    for (auto i : idx)
        if (i >= pos->vectors.size()) return {};
    std::vector<std::uint32_t> out(count);
    // An error of 0.1% of the mesh's extent is far below a pixel at the sizes the simplified mesh
    // is drawn at (a tenth of that error already changed rim pixels of the landmark discs);
    // locking borders keeps texture seams and the silhouettes of open edges in place.
    float error = 0;
    std::size_t n = meshopt_simplify(out.data(), idx.data(), count, &pos->vectors[0].x, pos->vectors.size(),
                                     sizeof(Vector3), count / 10, 0.001f, meshopt_SimplifyLockBorder, &error);
    // Example: of 300 indices, a result of 180 saves less than half (360 > 300) and is discarded.
    if (n == 0 || n * 2 > count) return {};
    out.resize(n);
    return out;
}

GLuint uploadVertexArray(QOpenGLFunctions_3_3_Core& f, const std::vector<float>& vertices, int floatsPerVertex,
                         const std::vector<std::uint32_t>& indices, GLuint instanceBuffer, GLuint& vertexBuffer, GLuint& indexBuffer) {
    GLuint vao = 0;
    f.glGenVertexArrays(1, &vao);
    f.glBindVertexArray(vao);
    f.glGenBuffers(1, &vertexBuffer);
    f.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    f.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    // Thirteen floats per vertex make a 52-byte stride, with the layer at float 12 after the mesh
    // attributes.
    const GLsizei stride = floatsPerVertex * static_cast<GLsizei>(sizeof(float));
    auto attrib = [&](GLuint loc, int size, int offsetFloats) {
        f.glEnableVertexAttribArray(loc);
        f.glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetFloats * sizeof(float)));
    };
    attrib(attrPosition, 3, 0);
    attrib(attrNormal, 3, 3);
    attrib(attrTexcoord, 2, 6);
    attrib(attrTangent, 4, 8);
    if (floatsPerVertex > meshVertexFloats) attrib(attrLayer, 1, meshVertexFloats);
    // The instance attributes' pointers are set per draw (each draw starts at its own offset).
    f.glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // The instance data takes seven consecutive locations from attrModel; divisor 1 advances them
    // once per instance instead of per vertex.
    for (GLuint i = 0; i < 7; ++i) {
        f.glEnableVertexAttribArray(attrModel + i);
        f.glVertexAttribDivisor(attrModel + i, 1);
    }
    f.glGenBuffers(1, &indexBuffer);
    // Binding the element buffer while this vertex array is bound records it in the array, so a
    // draw needs only the array bound.
    f.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // Four bytes per index, as the indices are 32-bit.
    f.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    f.glBindVertexArray(0);
    return vao;
}

MeshCache::~MeshCache() = default;

// lodTried is set before trying, so a mesh that cannot be simplified is not tried again on later
// frames.
void MeshCache::buildLevelOfDetail(GpuMesh& mesh, const Geometry& geometry) {
    mesh.lodTried = true;
    std::vector<std::uint32_t> lod = simplifiedIndices(geometry);
    if (lod.empty()) return;
    f_->glGenBuffers(1, &mesh.lodIndexBuffer);
    f_->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.lodIndexBuffer);
    f_->glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(lod.size() * 4), lod.data(), GL_STATIC_DRAW);
    mesh.lodIndexCount = static_cast<GLsizei>(lod.size());
    f_->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void MeshCache::buildFacing(GpuMesh& mesh, const Geometry& geometry) {
    mesh.facingTried = true;
    std::vector<std::uint32_t> facing = facingIndices(geometry);
    if (facing.empty()) return;
    f_->glGenBuffers(1, &mesh.facingIndexBuffer);
    f_->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.facingIndexBuffer);
    f_->glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(facing.size() * 4), facing.data(), GL_STATIC_DRAW);
    mesh.facingIndexCount = static_cast<GLsizei>(facing.size());
    f_->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Buffers never made are still 0, and GL ignores zero names in glDeleteBuffers and
// glDeleteVertexArrays.
void MeshCache::release(GpuMesh& m) {
    f_->glDeleteVertexArrays(1, &m.vao);
    GLuint buffers[4] = {m.vertexBuffer, m.indexBuffer, m.lodIndexBuffer, m.facingIndexBuffer};
    f_->glDeleteBuffers(4, buffers);
}

// Returns a pointer into the map, which stays valid until collect(), clear() or a new geometry at
// the same address erases the entry.
const GpuMesh* MeshCache::get(const std::shared_ptr<const Geometry>& geometry, GLuint instanceBuffer, bool wantLevelOfDetail,
                              bool wantFacing) {
    auto it = meshes_.find(geometry.get());
    if (it != meshes_.end()) {
        if (it->second.source.lock() == geometry) {
            // An entry with no indices records a geometry that had nothing to draw; it stays null
            // without re-reading the geometry.
            if (!it->second.indexCount) return nullptr;
            if (wantLevelOfDetail && !it->second.lodTried) buildLevelOfDetail(it->second, *geometry);
            if (wantFacing && !it->second.facingTried) buildFacing(it->second, *geometry);
            return &it->second;
        }
        // A new geometry at the address of a dead one.
        release(it->second);
        meshes_.erase(it);
    }
    GpuMesh mesh;
    mesh.source = geometry;
    std::vector<float> vertices = interleaveWithTangents(*geometry);
    const auto& idx16 = geometry->element().indices;
    std::size_t vertexCount = vertices.size() / meshVertexFloats;
    std::vector<std::uint32_t> indices;
    indices.reserve(idx16.size());
    // Only whole triangles with all three indices inside the vertices are uploaded, widened to 32
    // bits.
    for (std::size_t i = 0; i + 2 < idx16.size(); i += 3)
        if (idx16[i] < vertexCount && idx16[i + 1] < vertexCount && idx16[i + 2] < vertexCount)
            indices.insert(indices.end(), {idx16[i], idx16[i + 1], idx16[i + 2]});
    if (vertexCount == 0 || indices.empty()) {
        // The empty entry is kept so that the next lookup of this geometry returns null at once.
        meshes_[geometry.get()] = mesh;
        return nullptr;
    }
    mesh.vao = uploadVertexArray(*f_, vertices, meshVertexFloats, indices, instanceBuffer, mesh.vertexBuffer, mesh.indexBuffer);
    mesh.indexCount = static_cast<GLsizei>(indices.size());
    if (wantLevelOfDetail) buildLevelOfDetail(mesh, *geometry);
    if (wantFacing) buildFacing(mesh, *geometry);
    return &(meshes_[geometry.get()] = mesh);
}

// Needs the context current, as it deletes GL objects.
void MeshCache::collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.source.expired()) {
            ++it;
            continue;
        }
        release(it->second);
        it = meshes_.erase(it);
    }
}

void MeshCache::clear() {
    for (auto& [key, m] : meshes_) release(m);
    meshes_.clear();
}

TextureCache::~TextureCache() = default;

// The key includes `srgb`, so one image used both as colour and as a normal map gets two textures.
GLuint TextureCache::get(const ImagePtr& image, bool srgb) {
    if (!image) return 0;
    auto key = std::make_pair(image.get(), srgb);
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        // A stale entry, left by a dead image whose address was reused, is deleted and rebuilt.
        if (it->second.source.lock() == image) return it->second.texture;
        f_->glDeleteTextures(1, &it->second.texture);
        textures_.erase(it);
    }
    auto& f = *f_;
    GLuint tex = 0;
    f.glGenTextures(1, &tex);
    f.glBindTexture(GL_TEXTURE_2D, tex);
    // Pixel rows are read tightly packed, with no padding at row ends.
    f.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (image->format() == PixelFormat::rgba8) {
        // With `srgb`, the GL_SRGB8_ALPHA8 format makes GL decode colour to linear on sampling;
        // the bytes are uploaded unchanged.
        f.glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, image->width(), image->height(), 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, image->rgba8().data());
    } else {
        // Float pixels are sRGB-encoded like 8-bit ones; decode them here so the texture is linear.
        std::vector<float> px = image->rgbaFloat();
        // Each value is clamped to [0, 1]; with `srgb` the colour channels, but not alpha (every
        // fourth value), are decoded. Example: 0.5 becomes about 0.214, and 0.04 becomes
        // 0.04/12.92 ≈ 0.0031.
        for (std::size_t i = 0; i < px.size(); ++i) {
            float v = std::fmin(std::fmax(px[i], 0.0f), 1.0f);
            if (srgb && i % 4 != 3) v = v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
            px[i] = v;
        }
        // The half-float texture holds values that are already linear, so it needs no sRGB format.
        f.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, image->width(), image->height(), 0, GL_RGBA, GL_FLOAT, px.data());
    }
    // The mipmaps must exist before sampling with GL_LINEAR_MIPMAP_LINEAR, or the texture would be
    // incomplete.
    f.glGenerateMipmap(GL_TEXTURE_2D);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    textures_[key] = {image, tex};
    return tex;
}

void TextureCache::collect() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second.source.expired()) {
            ++it;
            continue;
        }
        f_->glDeleteTextures(1, &it->second.texture);
        it = textures_.erase(it);
    }
}

// Deletes every texture, living source or not; the context must be current.
void TextureCache::clear() {
    for (auto& [key, e] : textures_) f_->glDeleteTextures(1, &e.texture);
    textures_.clear();
}

}  // namespace scene::gl
