#pragma once
// Sprites: a billboard a few pixels wide (a landmark dot) drawn as one textured quad instead of
// its mesh. A billboard shows only its eye-facing triangles; when those lie in one plane
// facing +Z (a disc's top), a quad in that plane is the same surface at the same depth. Two
// pictures of the triangles carry what varies across them: their diffuse image as their
// texture coordinates place it, and their interpolated vertex normals (the landmark discs are
// shaded like little domes), so the lighting is computed per pixel exactly as for the mesh. The
// pictures are baked once per geometry and diffuse image, at a resolution far above the sizes
// they are used at, and mipmapped like any texture; the diffuse picture's alpha is a distance
// to the shape's outline, tested at one half so edges fall where the mesh's would. A software rasteriser pays
// per triangle and per partly covered block: the globe's dots, 24 thin wedges each, cost three
// times the pixels they cover.

#include <QOpenGLFunctions_3_3_Core>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/scene/geometry.h"
#include "platform/scene/image.h"
#include "platform/scene/material.h"

namespace scene::gl {

// The plane of a geometry's eye-facing triangles, when they are flat.
struct SpriteShape {
    bool flat = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;  // their bounds in the plane
    float z = 0;                                    // the plane's height along +Z
};
SpriteShape spriteShape(const Geometry& geometry);

// Whether a material looks the same on a sprite: its diffuse is a colour or an opaque image,
// and nothing else it shows depends on the triangles' texture coordinates.
bool materialSuitsSprite(const Material& material);

// The sprite's pictures, `size`² texels each, top row first. albedo: sRGB RGBA8, the facing
// triangles' diffuse image as their texture coordinates place it (white without an image); in
// alpha the signed distance to their outline (0.5 on it, 0.5 ± distance / size). normals: RGBA floats, the interpolated vertex normal (not normalised) in
// xyz. Texels outside the shape carry the nearest values inside, so filtering does not pull the
// edge toward black or a wrong normal.
struct SpritePictures {
    std::vector<std::uint8_t> albedo;
    std::vector<float> normals;
};
SpritePictures bakeSprite(const Geometry& geometry, const SpriteShape& shape, const MaterialProperty& diffuse, int size);

struct GpuSprite {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLuint texture = 0, normalTexture = 0;
};

class SpriteCache {
public:
    explicit SpriteCache(QOpenGLFunctions_3_3_Core* f) : f_(f) {}
    ~SpriteCache();  // forgets the GL objects; clear() deletes them (needs the context)

    // The quad and picture for a geometry with a material's diffuse contents; null when the
    // geometry is not flat. The instance attributes come from instanceBuffer, as for meshes.
    const GpuSprite* get(const std::shared_ptr<const Geometry>& geometry, const MaterialProperty& diffuse, GLuint instanceBuffer);
    // Deletes sprites whose geometry or image no longer exists.
    void collect();
    void clear();

    static constexpr int pictureSize = 256;

private:
    struct Entry {
        std::weak_ptr<const Geometry> geometry;
        std::weak_ptr<const Image> image;
        GpuSprite sprite;
        bool made = false;
    };
    void release(GpuSprite& sprite);

    QOpenGLFunctions_3_3_Core* f_;
    std::map<std::pair<const Geometry*, const Image*>, Entry> sprites_;
};

}  // namespace scene::gl
