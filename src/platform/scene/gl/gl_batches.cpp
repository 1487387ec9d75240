/*
 * Merges static nodes whose materials share a batch key into one draw call. Each member's vertices
 * are moved into world space and tagged with a layer number. Each member's diffuse image is
 * resampled into that layer of a shared texture array, and its triangles are simplified and
 * rebased into one index buffer. BatchCache keeps batches by key and texture arrays by image list,
 * reuses them while members are unchanged and alive, and frees them in collect() once a member
 * dies or a batch goes unused.
 */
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
    // A plain colour keys by its four channels printed as decimals.
    if (const Color* c = p.color()) return std::to_string(c->r) + "," + std::to_string(c->g) + "," + std::to_string(c->b) + "," + std::to_string(c->a);
    return "none";
}

// An sRGB RGBA8 copy of an image at the given size (bilinear).
std::vector<std::uint8_t> resampled(const Image& image, int w, int h) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    bool same = image.width() == w && image.height() == h && image.format() == PixelFormat::rgba8;
    // An RGBA8 image already at the target size is returned as it is.
    if (same) return image.rgba8();
    struct Tap {
        int i0, i1;
        float f;
    };
    auto taps = [](int from, int to) {
        std::vector<Tap> t(static_cast<std::size_t>(to));
        for (int x = 0; x < to; ++x) {
            // Output pixel centres are mapped onto source pixel centres. Shrinking 4 to 2 gives s
            // = 0.5 and 2.5, so each output pixel blends source pixels 0–1 or 2–3 equally. Growing
            // 2 to 4 gives s = −0.25 at the left edge, which clamps to pixel 0 with weight 0.
            float s = (x + 0.5f) * from / to - 0.5f;
            int i0 = std::clamp(int(std::floor(s)), 0, from - 1);
            t[static_cast<std::size_t>(x)] = {i0, std::min(i0 + 1, from - 1), std::clamp(s - i0, 0.0f, 1.0f)};
        }
        return t;
    };
    const std::vector<Tap> xs = taps(image.width(), w), ys = taps(image.height(), h);
    const bool bytes = image.format() == PixelFormat::rgba8;
    const std::size_t stride = static_cast<std::size_t>(image.width()) * 4;
    // A channel of a pixel in 0…1, as Image::pixel gives it.
    auto channel = [&](int x, int y, int c) {
        std::size_t i = static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(c);
        // Both source formats are read as 0…1 values; byte channels are divided by 255.
        return bytes ? image.rgba8()[i] / 255.0f : image.rgbaFloat()[i];
    };
    for (int y = 0; y < h; ++y) {
        const Tap ty = ys[static_cast<std::size_t>(y)];
        std::uint8_t* o = &out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4];
        for (int x = 0; x < w; ++x, o += 4) {
            const Tap tx = xs[static_cast<std::size_t>(x)];
            for (int c = 0; c < 4; ++c) {
                float v = (channel(tx.i0, ty.i0, c) * (1 - tx.f) + channel(tx.i1, ty.i0, c) * tx.f) * (1 - ty.f) +
                          (channel(tx.i0, ty.i1, c) * (1 - tx.f) + channel(tx.i1, ty.i1, c) * tx.f) * ty.f;
                // Rounds to the nearest byte after clamping, so filtered float images cannot
                // overflow.
                o[c] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            }
        }
    }
    return out;
}

// The member's triangles with the needless ones merged away: label bands are long strips of
// hundreds of slivers along a gentle curve, and a software rasteriser pays for every sliver and
// every block it partly covers. The allowed error, 0.1% of the member's extent (some 0.004 units
// for a label band, the depth by which the planet's own 100-segment sphere departs from a true
// sphere), lies mostly along the line of sight and stays under a pixel even at the closest orbit;
// merging along the strip keeps its texture mapping (u runs linearly along it).
std::vector<std::uint32_t> finelySimplifiedIndices(const Geometry& g) {
    const GeometrySource* pos = g.source(SourceSemantic::vertex);
    const auto& idx16 = g.element().indices;
    std::vector<std::uint32_t> idx;
    idx.reserve(idx16.size());
    for (std::size_t i = 0; i + 2 < idx16.size(); i += 3)
        if (idx16[i] < pos->vectors.size() && idx16[i + 1] < pos->vectors.size() && idx16[i + 2] < pos->vectors.size())
            idx.insert(idx.end(), {idx16[i], idx16[i + 1], idx16[i + 2]});
    // Meshes of fewer than 64 triangles are not simplified.
    if (idx.size() < 3 * 64) return idx;
    std::vector<std::uint32_t> out(idx.size());
    // The target is a sixty-fourth of the indices, with the error bound relative to the mesh's
    // extent. Simplification stops early wherever that error would be exceeded.
    std::size_t n = meshopt_simplify(out.data(), idx.data(), idx.size(), &pos->vectors[0].x, pos->vectors.size(), sizeof(Vector3),
                                     idx.size() / 64, 1e-3f, 0, nullptr);
    // If simplification leaves nothing, the unsimplified triangles are drawn instead.
    if (n == 0) return idx;
    out.resize(n);
    return out;
}

}  // namespace

// Each item adds 20 floats: four hold the raw bits of its geometry and image pointers, and sixteen
// hold its world matrix. The result only needs to compare equal for the same inputs; it is never
// read as numbers.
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

// Transforms every position of every member into world space. It returns the centre of the
// resulting box and half its diagonal. With no positions at all, lo stays above hi and an empty
// result comes back.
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

// An empty key means the material cannot be batched. Only a material whose look comes from a
// single diffuse image at full intensity qualifies. The key joins every other setting that must
// match for one draw to serve all members; the diffuse image is left out because each member gets
// its own array layer.
std::string batchKey(const Material& m) {
    if (!m.diffuse.image() || m.diffuse.intensity != 1) return "";
    if (!m.normal.isEmpty() || m.specular.image() || m.emission.image()) return "";
    if (m.daylight.enabled) return "";  // one planet: nothing to batch with
    return std::to_string(int(m.lightingModel)) + "|" + std::to_string(m.transparency) + "|" + std::to_string(m.doubleSided) + "|" +
           std::to_string(m.shininess) + "|" + colorKey(m.specular) + "|" + std::to_string(m.specular.intensity) + "|" +
           colorKey(m.emission) + "|" + std::to_string(m.emission.intensity) + "|" + std::to_string(int(m.diffuse.wrapS)) +
           std::to_string(int(m.diffuse.wrapT)) + "|" + std::to_string(m.writesToDepthBuffer) + std::to_string(m.readsFromDepthBuffer);
}

BatchCache::~BatchCache() = default;

// The texture array is only forgotten here, not deleted, because arrays_ owns it and other batches
// may share it. Deleting buffer name 0 is ignored by GL, so a batch that was never built can be
// released.
void BatchCache::release(StaticBatch& b) {
    if (b.vao) f_->glDeleteVertexArrays(1, &b.vao);
    GLuint buffers[2] = {b.vertexBuffer, b.indexBuffer};
    f_->glDeleteBuffers(2, buffers);
    b.vao = b.vertexBuffer = b.indexBuffer = b.textureArray = 0;
    b.indexCount = 0;
    b.members.clear();
    b.geometries.clear();
}

const StaticBatch* BatchCache::get(const std::string& key, const std::vector<BatchItem>& items, GLuint instanceBuffer) {
    // The first use of a key creates an empty batch. A failed build leaves it in the map with
    // indexCount 0, so the next call tries again.
    StaticBatch& b = batches_[key];
    b.unusedFrames = 0;
    std::vector<float> signature = batchSignature(items);
    // Matching signatures are not enough: a freed geometry's address can be reused by a new one.
    // The weak pointers confirm these are the same live objects.
    auto sameMembers = [&] {
        if (b.geometries.size() != items.size()) return false;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (b.geometries[i].lock() != items[i].geometry) return false;
        return true;
    };
    if (b.indexCount && signature == b.signature && sameMembers()) return &b;
    release(b);
    b.signature = std::move(signature);
    for (const BatchItem& item : items) b.geometries.push_back(item.geometry);
    if (!build(b, items, instanceBuffer)) return nullptr;
    return &b;
}

bool BatchCache::build(StaticBatch& b, const std::vector<BatchItem>& items, GLuint instanceBuffer) {
    // Vertices in world space with their layer, indices rebased per member.
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    int layerWidth = 1, layerHeight = 1;
    // Every layer takes the largest image's size, limited to the GL maximum; smaller images are
    // stretched up to it.
    for (const BatchItem& item : items) layerWidth = std::max(layerWidth, item.image->width()), layerHeight = std::max(layerHeight, item.image->height());
    GLint maxSize = 0, maxLayers = 0;
    f_->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    f_->glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &maxLayers);
    // One layer per member, so a batch with more members than the driver allows is refused.
    if (static_cast<GLint>(items.size()) > maxLayers) return false;
    layerWidth = std::min(layerWidth, static_cast<int>(maxSize));
    layerHeight = std::min(layerHeight, static_cast<int>(maxSize));
    // The extra float after each mesh vertex holds the member's layer number, for picking its
    // texture.
    constexpr int floats = meshVertexFloats + 1;
    for (std::size_t layer = 0; layer < items.size(); ++layer) {
        const BatchItem& item = items[layer];
        std::vector<float> local = interleaveWithTangents(*item.geometry);
        std::size_t count = local.size() / meshVertexFloats;
        // Rebases the member's indices past the vertices already written; if the first member has
        // 100 vertices, the second member's index 0 becomes 100.
        auto base = static_cast<std::uint32_t>(vertices.size() / floats);
        Matrix4 inv = inverse(item.world);
        for (std::size_t v = 0; v < count; ++v) {
            const float* in = &local[v * meshVertexFloats];
            Vector3 p = transformPoint(item.world, {in[0], in[1], in[2]});
            Vector3 n{in[3], in[4], in[5]};
            // Normals go through the inverse of the world matrix, unlike positions and tangents,
            // which use the world matrix itself.
            n = normalize(Vector3{inv[0] * n.x + inv[1] * n.y + inv[2] * n.z, inv[4] * n.x + inv[5] * n.y + inv[6] * n.z,
                                  inv[8] * n.x + inv[9] * n.y + inv[10] * n.z});
            Vector3 t = normalize(transformDirection(item.world, {in[8], in[9], in[10]}));
            // Texture coordinates and the twelfth mesh float pass through unchanged; position,
            // normal and tangent are now in world space.
            vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, in[6], in[7], t.x, t.y, t.z, in[11], float(layer)});
        }
        const auto first = static_cast<GLsizei>(indices.size());
        for (std::uint32_t i : finelySimplifiedIndices(*item.geometry)) indices.push_back(base + i);
        // Each member's first index and index count are recorded so the member can be told apart
        // within the merged buffer.
        b.members.emplace_back(first, static_cast<GLsizei>(indices.size()) - first);
    }
    if (indices.empty()) return false;
    b.textureArray = textureArray(items, layerWidth, layerHeight);
    if (!b.textureArray) return false;
    b.vao = uploadVertexArray(*f_, vertices, floats, indices, instanceBuffer, b.vertexBuffer, b.indexBuffer);
    b.indexCount = static_cast<GLsizei>(indices.size());
    return true;
}

GLuint BatchCache::textureArray(const std::vector<BatchItem>& items, int width, int height) {
    // Width and height are stored as pointer-sized values at the front of the key, so the same
    // images at another layer size get their own array.
    std::vector<const void*> key{reinterpret_cast<const void*>(std::uintptr_t(width)), reinterpret_cast<const void*>(std::uintptr_t(height))};
    for (const BatchItem& item : items) key.push_back(item.image.get());
    TextureArray& a = arrays_[key];
    bool current = a.texture && a.images.size() == items.size();
    // As with batches, the weak pointers confirm that the images behind the key's addresses are
    // still the same objects.
    for (std::size_t i = 0; current && i < items.size(); ++i) current = a.images[i].lock() == items[i].image;
    if (current) return a.texture;
    if (a.texture) f_->glDeleteTextures(1, &a.texture);
    a = {};
    auto& f = *f_;
    f.glGenTextures(1, &a.texture);
    f.glBindTexture(GL_TEXTURE_2D_ARRAY, a.texture);
    // Layer rows are uploaded tightly packed.
    f.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Allocates every layer first, then fills each one; the mipmaps are generated only after all
    // layers are in.
    f.glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_SRGB8_ALPHA8, width, height, static_cast<GLsizei>(items.size()), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
    for (std::size_t layer = 0; layer < items.size(); ++layer) {
        std::vector<std::uint8_t> px = resampled(*items[layer].image, width, height);
        f.glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(layer), width, height, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        a.images.push_back(items[layer].image);
    }
    f.glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    f.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    f.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return a.texture;
}

void BatchCache::collect() {
    for (auto it = arrays_.begin(); it != arrays_.end();) {
        // An array is kept only while every image in it lives; it outlives the batches that used
        // it.
        bool alive = std::all_of(it->second.images.begin(), it->second.images.end(), [](const auto& w) { return !w.expired(); });
        if (alive) {
            ++it;
            continue;
        }
        f_->glDeleteTextures(1, &it->second.texture);
        it = arrays_.erase(it);
    }
    for (auto it = batches_.begin(); it != batches_.end();) {
        StaticBatch& b = it->second;
        const bool membersLive = std::none_of(b.geometries.begin(), b.geometries.end(), [](const auto& g) { return g.expired(); });
        // get() resets the counter on each use, so a batch that goes unused for more than
        // keptFrames calls is freed, and so is one whose member died.
        if (membersLive && ++b.unusedFrames <= keptFrames) {
            ++it;
            continue;
        }
        release(it->second);
        it = batches_.erase(it);
    }
}

// Deletes every GL object the cache holds, so the cache's GL context must be current.
void BatchCache::clear() {
    for (auto& [key, b] : batches_) release(b);
    batches_.clear();
    for (auto& [key, a] : arrays_) f_->glDeleteTextures(1, &a.texture);
    arrays_.clear();
}

}  // namespace scene::gl
