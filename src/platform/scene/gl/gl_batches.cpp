#include "platform/scene/gl/gl_batches.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <meshoptimizer.h>

#include "platform/scene/gl/gl_resources.h"
#include "platform/scene/gl/gl_shaders.h"
#include "platform/scene/vector_math.h"

namespace scene::gl {

namespace {

std::string colorKey(const MaterialProperty& p) {
    if (p.image()) return "image";  // images other than the diffuse one are not batched
    if (const Color* c = p.color()) return std::to_string(c->r) + "," + std::to_string(c->g) + "," + std::to_string(c->b) + "," + std::to_string(c->a);
    return "none";
}

// An sRGB RGBA8 copy of an image at the given size (bilinear).
std::vector<std::uint8_t> resampled(const Image& image, int w, int h) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    bool same = image.width() == w && image.height() == h && image.format() == PixelFormat::rgba8;
    if (same) return image.rgba8();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sx = (x + 0.5f) * image.width() / w - 0.5f, sy = (y + 0.5f) * image.height() / h - 0.5f;
            int x0 = std::clamp(int(std::floor(sx)), 0, image.width() - 1), y0 = std::clamp(int(std::floor(sy)), 0, image.height() - 1);
            int x1 = std::min(x0 + 1, image.width() - 1), y1 = std::min(y0 + 1, image.height() - 1);
            float fx = std::clamp(sx - x0, 0.0f, 1.0f), fy = std::clamp(sy - y0, 0.0f, 1.0f);
            Color a = image.pixel(x0, y0), b = image.pixel(x1, y0), c = image.pixel(x0, y1), d = image.pixel(x1, y1);
            auto mix = [&](float pa, float pb, float pc, float pd) {
                float v = (pa * (1 - fx) + pb * fx) * (1 - fy) + (pc * (1 - fx) + pd * fx) * fy;
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
            o[0] = mix(a.r, b.r, c.r, d.r), o[1] = mix(a.g, b.g, c.g, d.g), o[2] = mix(a.b, b.b, c.b, d.b), o[3] = mix(a.a, b.a, c.a, d.a);
        }
    return out;
}

// The member's triangles with the needless ones merged away: label bands are long strips of
// hundreds of slivers along a gentle curve. The allowed error, 0.01% of the member's extent, is
// far below a pixel at any distance the globe's camera takes, and merging along the strip keeps
// its texture mapping (u runs linearly along it).
std::vector<std::uint32_t> finelySimplifiedIndices(const Geometry& g) {
    const GeometrySource* pos = g.source(SourceSemantic::vertex);
    const auto& idx16 = g.element().indices;
    std::vector<std::uint32_t> idx;
    idx.reserve(idx16.size());
    for (std::size_t i = 0; i + 2 < idx16.size(); i += 3)
        if (idx16[i] < pos->vectors.size() && idx16[i + 1] < pos->vectors.size() && idx16[i + 2] < pos->vectors.size())
            idx.insert(idx.end(), {idx16[i], idx16[i + 1], idx16[i + 2]});
    if (idx.size() < 3 * 64) return idx;
    std::vector<std::uint32_t> out(idx.size());
    std::size_t n = meshopt_simplify(out.data(), idx.data(), idx.size(), &pos->vectors[0].x, pos->vectors.size(), sizeof(Vector3),
                                     idx.size() / 8, 1e-4f, 0, nullptr);
    if (n == 0) return idx;
    out.resize(n);
    return out;
}

}  // namespace

std::vector<float> batchSignature(const std::vector<BatchItem>& items) {
    std::vector<float> s;
    s.reserve(items.size() * 20);
    for (const BatchItem& item : items) {
        std::uintptr_t g = reinterpret_cast<std::uintptr_t>(item.geometry.get()), i = reinterpret_cast<std::uintptr_t>(item.image.get());
        float words[4];
        std::memcpy(words, &g, sizeof g);
        std::memcpy(words + 2, &i, sizeof i);
        s.insert(s.end(), words, words + 4);
        s.insert(s.end(), item.world.m.begin(), item.world.m.end());
    }
    return s;
}

BatchBounds batchBounds(const std::vector<BatchItem>& items) {
    Vector3 lo{3e38f, 3e38f, 3e38f}, hi{-3e38f, -3e38f, -3e38f};
    for (const BatchItem& item : items) {
        const GeometrySource* pos = item.geometry->source(SourceSemantic::vertex);
        if (!pos) continue;
        for (const Vector3& v : pos->vectors) {
            Vector3 p = transformPoint(item.world, v);
            lo = minVector(lo, p), hi = maxVector(hi, p);
        }
    }
    if (lo.x > hi.x) return {};
    return {(lo + hi) * 0.5f, length(hi - lo) * 0.5f};
}

std::string batchKey(const Material& m) {
    if (!m.diffuse.image() || m.diffuse.intensity != 1) return "";
    if (!m.normal.isEmpty() || m.specular.image() || m.emission.image()) return "";
    return std::to_string(int(m.lightingModel)) + "|" + std::to_string(m.transparency) + "|" + std::to_string(m.doubleSided) + "|" +
           std::to_string(m.shininess) + "|" + colorKey(m.specular) + "|" + std::to_string(m.specular.intensity) + "|" +
           colorKey(m.emission) + "|" + std::to_string(m.emission.intensity) + "|" + std::to_string(int(m.diffuse.wrapS)) +
           std::to_string(int(m.diffuse.wrapT)) + "|" + std::to_string(m.writesToDepthBuffer) + std::to_string(m.readsFromDepthBuffer);
}

BatchCache::~BatchCache() = default;

void BatchCache::release(StaticBatch& b) {
    if (b.vao) f_->glDeleteVertexArrays(1, &b.vao);
    GLuint buffers[2] = {b.vertexBuffer, b.indexBuffer};
    f_->glDeleteBuffers(2, buffers);
    if (b.textureArray) f_->glDeleteTextures(1, &b.textureArray);
    b.vao = b.vertexBuffer = b.indexBuffer = b.textureArray = 0;
    b.indexCount = 0;
}

const StaticBatch* BatchCache::get(const std::string& key, const std::vector<BatchItem>& items, GLuint instanceBuffer) {
    StaticBatch& b = batches_[key];
    b.usedThisFrame = true;
    std::vector<float> signature = batchSignature(items);
    if (b.indexCount && signature == b.signature) return &b;
    release(b);
    b.signature = std::move(signature);
    if (!build(b, items, instanceBuffer)) return nullptr;
    return &b;
}

bool BatchCache::build(StaticBatch& b, const std::vector<BatchItem>& items, GLuint instanceBuffer) {
    // Vertices in world space with their layer, indices rebased per member.
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    int layerWidth = 1, layerHeight = 1;
    for (const BatchItem& item : items) layerWidth = std::max(layerWidth, item.image->width()), layerHeight = std::max(layerHeight, item.image->height());
    GLint maxSize = 0, maxLayers = 0;
    f_->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    f_->glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &maxLayers);
    if (static_cast<GLint>(items.size()) > maxLayers) return false;
    layerWidth = std::min(layerWidth, static_cast<int>(maxSize));
    layerHeight = std::min(layerHeight, static_cast<int>(maxSize));
    constexpr int floats = meshVertexFloats + 1;
    for (std::size_t layer = 0; layer < items.size(); ++layer) {
        const BatchItem& item = items[layer];
        std::vector<float> local = interleaveWithTangents(*item.geometry);
        std::size_t count = local.size() / meshVertexFloats;
        auto base = static_cast<std::uint32_t>(vertices.size() / floats);
        Matrix4 inv = inverse(item.world);
        for (std::size_t v = 0; v < count; ++v) {
            const float* in = &local[v * meshVertexFloats];
            Vector3 p = transformPoint(item.world, {in[0], in[1], in[2]});
            Vector3 n{in[3], in[4], in[5]};
            n = normalize(Vector3{inv[0] * n.x + inv[1] * n.y + inv[2] * n.z, inv[4] * n.x + inv[5] * n.y + inv[6] * n.z,
                                  inv[8] * n.x + inv[9] * n.y + inv[10] * n.z});
            Vector3 t = normalize(transformDirection(item.world, {in[8], in[9], in[10]}));
            vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, in[6], in[7], t.x, t.y, t.z, in[11], float(layer)});
        }
        for (std::uint32_t i : finelySimplifiedIndices(*item.geometry)) indices.push_back(base + i);
    }
    if (indices.empty()) return false;

    auto& f = *f_;
    b.vao = uploadVertexArray(f, vertices, floats, indices, instanceBuffer, b.vertexBuffer, b.indexBuffer);
    b.indexCount = static_cast<GLsizei>(indices.size());

    f.glGenTextures(1, &b.textureArray);
    f.glBindTexture(GL_TEXTURE_2D_ARRAY, b.textureArray);
    f.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    f.glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_SRGB8_ALPHA8, layerWidth, layerHeight, static_cast<GLsizei>(items.size()), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
    for (std::size_t layer = 0; layer < items.size(); ++layer) {
        std::vector<std::uint8_t> px = resampled(*items[layer].image, layerWidth, layerHeight);
        f.glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(layer), layerWidth, layerHeight, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                          px.data());
    }
    f.glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    f.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    f.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}

void BatchCache::collect() {
    for (auto it = batches_.begin(); it != batches_.end();) {
        if (it->second.usedThisFrame) {
            it->second.usedThisFrame = false;
            ++it;
            continue;
        }
        release(it->second);
        it = batches_.erase(it);
    }
}

void BatchCache::clear() {
    for (auto& [key, b] : batches_) release(b);
    batches_.clear();
}

}  // namespace scene::gl
