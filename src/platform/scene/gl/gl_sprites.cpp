/*
 * Replaces a flat mesh facing +Z with a baked sprite. spriteShape checks that the triangles from
 * facingIndices lie in one plane facing +Z and takes their bounds. bakeSprite rasterises them on
 * the CPU into a square colour picture and a square normal picture. SpriteCache uploads both
 * pictures with a four-vertex quad. The colour alpha holds a signed distance to the outline
 * instead of plain coverage, and the SPRITE mesh shader tests it at one half. SpriteCache keys
 * entries by geometry and image addresses but keeps weak pointers, so get() rebuilds an entry when
 * an address is reused and collect() drops entries whose sources have expired; get(), collect(),
 * clear() and release() need the GL context current.
 */
#include "platform/scene/gl/gl_sprites.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/scene/gl/gl_resources.h"
#include "platform/scene/gl/gl_shaders.h"
#include "platform/scene/vector_math.h"

namespace scene::gl {

namespace {

// These are the standard sRGB transfer curves; encode clamps to 0..1 first. For example,
// decode(0.5) ≈ 0.214 and encode(0.214) ≈ 0.5.
float decode(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }
float encode(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

// Texel addressing as GL's wrap modes do it.
int wrapIndex(int i, int n, WrapMode mode) {
    // n must be positive. With repeat, i = −1 and n = 4 gives 3. With mirror the period is 8: i =
    // −1 gives k = 7 and so index 0, and i = 4 gives 3, so each edge texel repeats once at the
    // turn. Clamp falls through to the final clamp.
    switch (mode) {
    case WrapMode::repeat: return ((i % n) + n) % n;
    case WrapMode::mirror: {
        int period = 2 * n, k = ((i % period) + period) % period;
        return k < n ? k : period - 1 - k;
    }
    case WrapMode::clamp: break;
    }
    return std::clamp(i, 0, n - 1);
}

struct Linear {
    float r, g, b, a;
};

// Bilinear at the base level, in linear light (sRGB textures are filtered after decoding).
class Sampler {
public:
    // The table holds decoded values for every 8-bit channel value, so rgba8 images avoid a pow
    // call per texel. It is built only when there is an image.
    explicit Sampler(const MaterialProperty& p) : image_(p.image()), wrapS_(p.wrapS), wrapT_(p.wrapT) {
        if (!image_) return;
        for (int i = 0; i < 256; ++i) table_[i] = decode(i / 255.0f);
    }

    // Texel centres lie half a texel in, so subtracting 0.5 finds the lower neighbour and the
    // fraction. For example, u = 0.5 on a 4-wide image gives x = 1.5, which weights texels 1 and 2
    // equally. Without an image the sampler returns opaque white.
    Linear at(double u, double v) const {
        if (!image_) return {1, 1, 1, 1};
        const int w = image_->width(), h = image_->height();
        double x = u * w - 0.5, y = v * h - 0.5;
        int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        float fx = static_cast<float>(x - x0), fy = static_cast<float>(y - y0);
        Linear a = texel(x0, y0), b = texel(x0 + 1, y0), c = texel(x0, y0 + 1), d = texel(x0 + 1, y0 + 1);
        auto mix = [&](float pa, float pb, float pc, float pd) { return (pa * (1 - fx) + pb * fx) * (1 - fy) + (pc * (1 - fx) + pd * fx) * fy; };
        return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
    }

private:
    Linear texel(int x, int y) const {
        x = wrapIndex(x, image_->width(), wrapS_);
        y = wrapIndex(y, image_->height(), wrapT_);
        // 8-bit RGBA goes through the table, and its alpha stays linear and undecoded. Other
        // formats go through pixel(), with each channel clamped to 0..1 before decoding.
        if (image_->format() == PixelFormat::rgba8) {
            const std::uint8_t* p = &image_->rgba8()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image_->width()) +
                                                       static_cast<std::size_t>(x)) * 4];
            return {table_[p[0]], table_[p[1]], table_[p[2]], p[3] / 255.0f};
        }
        Color c = image_->pixel(x, y);
        return {decode(std::clamp(c.r, 0.0f, 1.0f)), decode(std::clamp(c.g, 0.0f, 1.0f)), decode(std::clamp(c.b, 0.0f, 1.0f)),
                std::clamp(c.a, 0.0f, 1.0f)};
    }

    ImagePtr image_;
    WrapMode wrapS_, wrapT_;
    float table_[256] = {};
};

struct Triangle {
    Vector3 a, b, c;
    Point ta, tb, tc;
    Vector3 na, nb, nc;  // vertex normals
};

// The triangles facingIndices keeps, with their texture coordinates.
std::vector<Triangle> facingTriangles(const Geometry& g) {
    std::vector<Triangle> out;
    const GeometrySource* pos = g.source(SourceSemantic::vertex);
    const GeometrySource* uv = g.source(SourceSemantic::texcoord);
    const GeometrySource* normals = g.source(SourceSemantic::normal);
    if (!pos) return out;
    // Texture coordinates and normals are used only when their counts match the positions.
    // Otherwise coordinates stay zero and normals stay (0,0,1). Indices are taken in threes, and a
    // trailing incomplete group is ignored.
    bool hasUV = uv && uv->points.size() == pos->vectors.size();
    bool hasNormals = normals && normals->vectors.size() == pos->vectors.size();
    std::vector<std::uint32_t> idx = facingIndices(g);
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        Triangle t{pos->vectors[idx[i]], pos->vectors[idx[i + 1]], pos->vectors[idx[i + 2]], {}, {}, {}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        if (hasUV) t.ta = uv->points[idx[i]], t.tb = uv->points[idx[i + 1]], t.tc = uv->points[idx[i + 2]];
        if (hasNormals) t.na = normals->vectors[idx[i]], t.nb = normals->vectors[idx[i + 1]], t.nc = normals->vectors[idx[i + 2]];
        out.push_back(t);
    }
    return out;
}

}  // namespace

// Every early return happens before flat is set. A triangle normal must have z ≥ 0.99999, which is
// within about 0.26° of +Z. Each vertex must lie within 1e-5 of the bounds diagonal from the first
// vertex's z; the 1e-20 floor keeps that tolerance from being zero. The bounds must also have
// nonzero width and height.
SpriteShape spriteShape(const Geometry& g) {
    SpriteShape shape;
    std::vector<Triangle> triangles = facingTriangles(g);
    if (triangles.empty()) return shape;
    shape.minX = shape.minY = 3e38f;
    shape.maxX = shape.maxY = -3e38f;
    shape.z = triangles.front().a.z;
    float extent = std::max(length(g.boundsMax() - g.boundsMin()), 1e-20f);
    for (const Triangle& t : triangles) {
        Vector3 n = normalize(cross(t.b - t.a, t.c - t.a));
        if (n.z < 0.99999f) return shape;  // not facing +Z: the triangles are not one plane
        for (const Vector3& p : {t.a, t.b, t.c}) {
            if (std::fabs(p.z - shape.z) > 1e-5f * extent) return shape;
            shape.minX = std::min(shape.minX, p.x), shape.maxX = std::max(shape.maxX, p.x);
            shape.minY = std::min(shape.minY, p.y), shape.maxY = std::max(shape.maxY, p.y);
        }
    }
    shape.flat = shape.maxX > shape.minX && shape.maxY > shape.minY;
    return shape;
}

bool materialSuitsSprite(const Material& m) {
    // Only the diffuse property may carry an image. Neither the material nor that image may be
    // transparent, because the baked alpha carries the outline.
    if (m.specular.image() || m.normal.image() || m.emission.image()) return false;
    ImagePtr diffuse = m.diffuse.image();
    return !m.isTransparent() && (!diffuse || !diffuse->hasTransparentPixels());
}

SpritePictures bakeSprite(const Geometry& geometry, const SpriteShape& shape, const MaterialProperty& diffuse, int size) {
    // Each texel gets a 4 × 4 grid of samples. A sample inside a triangle adds the linear-light
    // diffuse colour at the interpolated texture coordinates, the barycentrically interpolated
    // vertex normal, and 1/16 of coverage.
    constexpr int sub = 4;  // coverage samples per texel and axis
    const std::vector<Triangle> triangles = facingTriangles(geometry);
    const Sampler sampler(diffuse);
    const std::size_t texels = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    std::vector<Linear> color(texels, Linear{0, 0, 0, 0});
    std::vector<Vector3> normal(texels, Vector3{0, 0, 0});
    std::vector<float> coverage(texels, 0);
    // Both extents are positive whenever spriteShape reported flat, which get() checks before
    // baking.
    const double w = shape.maxX - shape.minX, h = shape.maxY - shape.minY;
    for (const Triangle& t : triangles) {
        // The texels under the triangle's bounds, row 0 at the top (maxY).
        auto column = [&](double x) { return static_cast<int>(std::floor((x - shape.minX) / w * size)); };
        auto row = [&](double y) { return static_cast<int>(std::floor((shape.maxY - y) / h * size)); };
        int x0 = std::max(0, column(std::min({t.a.x, t.b.x, t.c.x}))), x1 = std::min(size - 1, column(std::max({t.a.x, t.b.x, t.c.x})));
        int y0 = std::max(0, row(std::max({t.a.y, t.b.y, t.c.y}))), y1 = std::min(size - 1, row(std::min({t.a.y, t.b.y, t.c.y})));
        // This is twice the signed area. Dividing by it keeps the inside weights positive for
        // either winding, and zero-area triangles are skipped.
        double area = (double(t.b.x) - t.a.x) * (double(t.c.y) - t.a.y) - (double(t.c.x) - t.a.x) * (double(t.b.y) - t.a.y);
        if (area == 0) continue;
        for (int ty = y0; ty <= y1; ++ty)
            for (int tx = x0; tx <= x1; ++tx)
                for (int sy = 0; sy < sub; ++sy)
                    for (int sx = 0; sx < sub; ++sx) {
                        double x = shape.minX + (tx + (sx + 0.5) / sub) / size * w;
                        double y = shape.maxY - (ty + (sy + 0.5) / sub) / size * h;
                        // Barycentric weights of the sample; inside when all are positive.
                        double wa = ((double(t.b.x) - x) * (double(t.c.y) - y) - (double(t.c.x) - x) * (double(t.b.y) - y)) / area;
                        double wb = ((double(t.c.x) - x) * (double(t.a.y) - y) - (double(t.a.x) - x) * (double(t.c.y) - y)) / area;
                        double wc = 1 - wa - wb;
                        if (wa < 0 || wb < 0 || wc < 0) continue;
                        Linear c = sampler.at(wa * t.ta.x + wb * t.tb.x + wc * t.tc.x, wa * t.ta.y + wb * t.tb.y + wc * t.tc.y);
                        std::size_t i = static_cast<std::size_t>(ty) * static_cast<std::size_t>(size) + static_cast<std::size_t>(tx);
                        color[i].r += c.r, color[i].g += c.g, color[i].b += c.b, color[i].a += c.a;
                        normal[i] = normal[i] + t.na * float(wa) + t.nb * float(wb) + t.nc * float(wc);
                        coverage[i] += 1.0f / (sub * sub);
                    }
    }
    // Average the samples inside; then fill the texels outside from their covered neighbours.
    std::vector<bool> known(texels, false);
    for (std::size_t i = 0; i < texels; ++i) {
        // n is the number of samples summed; for example, 10 samples give coverage 0.625 and
        // divide the sums by 10. A sample lying exactly on a shared edge counts for both
        // triangles, so n can exceed 16, and coverage is capped afterwards.
        float n = coverage[i] * sub * sub;
        if (n <= 0) continue;
        color[i] = {color[i].r / n, color[i].g / n, color[i].b / n, color[i].a / n};
        normal[i] = normal[i] * (1 / n);
        known[i] = true;
        coverage[i] = std::min(coverage[i], 1.0f);  // shared edges count twice
    }
    // Dilation: each pass gives uncovered texels the average colour and normal of their known
    // eight neighbours, with alpha 0, until a pass adds nothing. Filtering near the outline then
    // mixes in shape colours. If nothing was covered, the loop ends after one pass.
    for (bool grew = true; grew;) {
        grew = false;
        // Writing into a copy keeps a pass from reading texels it filled itself, so the fill grows
        // one ring per pass.
        std::vector<bool> next = known;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x);
                if (known[i]) continue;
                Linear sum{0, 0, 0, 0};
                Vector3 normalSum{0, 0, 0};
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int u = x + dx, v = y + dy;
                        if (u < 0 || v < 0 || u >= size || v >= size) continue;
                        std::size_t j = static_cast<std::size_t>(v) * static_cast<std::size_t>(size) + static_cast<std::size_t>(u);
                        if (!known[j]) continue;
                        sum.r += color[j].r, sum.g += color[j].g, sum.b += color[j].b, ++count;
                        normalSum = normalSum + normal[j];
                    }
                if (!count) continue;
                color[i] = {sum.r / count, sum.g / count, sum.b / count, 0};
                normal[i] = normalSum * (1.0f / count);
                next[i] = true;
                grew = true;
            }
        known.swap(next);
    }
    // The shape's outline: the triangles' edges that no other facing triangle shares.
    struct Edge {
        Vector3 a, b;
    };
    std::vector<Edge> outline;
    {
        // Positions are quantised to a millionth so that coincident vertices of neighbouring
        // triangles match. Edges are keyed regardless of direction, and the stored endpoints are
        // those of the last triangle to add the edge. An edge counted once belongs to the outline.
        auto key = [](Vector3 p) { return std::tuple(std::lround(p.x * 1e6), std::lround(p.y * 1e6)); };
        std::map<std::pair<std::tuple<long, long>, std::tuple<long, long>>, std::pair<Edge, int>> edges;
        for (const Triangle& t : triangles)
            for (auto [p, q] : {std::pair{t.a, t.b}, {t.b, t.c}, {t.c, t.a}}) {
                // Named keys, ordered by hand: std::minmax of two temporaries returns dangling references.
                auto kp = key(p), kq = key(q);
                auto& e = edges[kq < kp ? std::pair{kq, kp} : std::pair{kp, kq}];
                e.first = {p, q};
                ++e.second;
            }
        for (const auto& [k, e] : edges)
            if (e.second == 1) outline.push_back(e.first);
    }
    // The distance to the outline in texels, for the coverage test (see below).
    auto distance = [&](int tx, int ty) {
        double x = shape.minX + (tx + 0.5) / size * w, y = shape.maxY - (ty + 0.5) / size * h;
        double best = 1e30;
        for (const Edge& e : outline) {
            double ex = double(e.b.x) - e.a.x, ey = double(e.b.y) - e.a.y, l2 = ex * ex + ey * ey;
            double f = l2 > 0 ? std::clamp(((x - e.a.x) * ex + (y - e.a.y) * ey) / l2, 0.0, 1.0) : 0.0;
            double dx = (x - (e.a.x + f * ex)) / w * size, dy = (y - (e.a.y + f * ey)) / h * size;
            best = std::min(best, std::sqrt(dx * dx + dy * dy));
        }
        return best;
    };

    SpritePictures out;
    out.albedo.resize(texels * 4);
    out.normals.resize(texels * 4);
    for (std::size_t i = 0; i < texels; ++i) {
        // Alpha is a signed distance to the outline, one half on it, growing inward across the
        // whole picture: averaging it into smaller mipmap levels keeps the one-half line where
        // the outline is, so the coverage test is as sharp at a few pixels as up close.
        const int tx = static_cast<int>(i % static_cast<std::size_t>(size)), ty = static_cast<int>(i / static_cast<std::size_t>(size));
        // The sign is positive when at least half the texel is covered, so covered texels get
        // alpha above one half.
        const double d = (coverage[i] >= 0.5f ? 1 : -1) * distance(tx, ty);
        out.albedo[i * 4 + 0] = static_cast<std::uint8_t>(std::lround(encode(color[i].r) * 255));
        out.albedo[i * 4 + 1] = static_cast<std::uint8_t>(std::lround(encode(color[i].g) * 255));
        out.albedo[i * 4 + 2] = static_cast<std::uint8_t>(std::lround(encode(color[i].b) * 255));
        // For example, with size 128, a covered texel 32 texels from the outline gets 0.5 + 32/128
        // = 0.75, stored as 191. A texel on the outline gets 128. Distances beyond half the size
        // clamp to 0 or 255.
        out.albedo[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(0.5 + d / size, 0.0, 1.0) * 255));
        // Normals are stored unnormalised as floats with a fourth component of 1; the shader
        // normalises them after applying the normal matrix.
        out.normals[i * 4 + 0] = normal[i].x, out.normals[i * 4 + 1] = normal[i].y, out.normals[i * 4 + 2] = normal[i].z;
        out.normals[i * 4 + 3] = 1;
    }
    return out;
}

SpriteCache::~SpriteCache() = default;

// GL ignores zero names in glDeleteBuffers and glDeleteTextures. Resetting s afterwards makes a
// second release harmless.
void SpriteCache::release(GpuSprite& s) {
    if (s.vao) f_->glDeleteVertexArrays(1, &s.vao);
    GLuint buffers[2] = {s.vertexBuffer, s.indexBuffer};
    f_->glDeleteBuffers(2, buffers);
    GLuint textures[2] = {s.texture, s.normalTexture};
    if (s.texture || s.normalTexture) f_->glDeleteTextures(2, textures);
    s = {};
}

// The entry is keyed by raw addresses, so comparing the locked weak pointers detects an address
// reused by a new object. A made entry returns its sprite, or null when its geometry was not flat,
// so geometry that is not flat is examined only once per key.
const GpuSprite* SpriteCache::get(const std::shared_ptr<const Geometry>& geometry, const MaterialProperty& diffuse,
                                  GLuint instanceBuffer) {
    ImagePtr image = diffuse.image();
    Entry& e = sprites_[{geometry.get(), image.get()}];
    if (e.made && e.geometry.lock() == geometry && e.image.lock() == image) return e.sprite.vao ? &e.sprite : nullptr;
    release(e.sprite);
    e.geometry = geometry;
    e.image = image;
    e.made = true;
    SpriteShape shape = spriteShape(*geometry);
    if (!shape.flat) return nullptr;

    // A quad over the shape, in its plane, facing +Z: bottom left, bottom right, top right, top left.
    const float x0 = shape.minX, x1 = shape.maxX, y0 = shape.minY, y1 = shape.maxY, z = shape.z;
    std::vector<float> vertices;
    const float corners[4][4] = {{x0, y0, 0, 1}, {x1, y0, 1, 1}, {x1, y1, 1, 0}, {x0, y1, 0, 0}};
    for (const auto& c : corners) vertices.insert(vertices.end(), {c[0], c[1], z, 0, 0, 1, c[2], c[3], 1, 0, 0, 1});
    const std::vector<std::uint32_t> indices{0, 1, 2, 0, 2, 3};
    e.sprite.vao = uploadVertexArray(*f_, vertices, meshVertexFloats, indices, instanceBuffer, e.sprite.vertexBuffer, e.sprite.indexBuffer);

    const SpritePictures pictures = bakeSprite(*geometry, shape, diffuse, pictureSize);
    auto& f = *f_;
    // Mipmaps are generated so that the distance alpha averages down cleanly. The sRGB internal
    // format makes GL decode the albedo when sampling, while normals keep their float values in
    // RGBA16F.
    auto upload = [&](GLuint& texture, GLint format, GLenum type, const void* data) {
        f.glGenTextures(1, &texture);
        f.glBindTexture(GL_TEXTURE_2D, texture);
        f.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        f.glTexImage2D(GL_TEXTURE_2D, 0, format, pictureSize, pictureSize, 0, GL_RGBA, type, data);
        f.glGenerateMipmap(GL_TEXTURE_2D);
        f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    };
    upload(e.sprite.texture, GL_SRGB8_ALPHA8, GL_UNSIGNED_BYTE, pictures.albedo.data());
    upload(e.sprite.normalTexture, GL_RGBA16F, GL_FLOAT, pictures.normals.data());
    return &e.sprite;
}

void SpriteCache::collect() {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        // An entry is removed when its geometry has expired, or when its key has an image and that
        // image has expired. Entries without an image depend only on their geometry.
        bool imageGone = it->first.second && it->second.image.expired();
        if (!it->second.geometry.expired() && !imageGone) {
            ++it;
            continue;
        }
        release(it->second.sprite);
        it = sprites_.erase(it);
    }
}

void SpriteCache::clear() {
    for (auto& [key, e] : sprites_) release(e.sprite);
    sprites_.clear();
}

}  // namespace scene::gl
