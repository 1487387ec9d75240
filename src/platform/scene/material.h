#pragma once
// How a surface looks: the colour or image of each material property, and how light shades it.

#include <memory>
#include <string>
#include <variant>

#include "platform/scene/color.h"
#include "platform/scene/daylight.h"
#include "platform/scene/image.h"

namespace scene {

enum class WrapMode { clamp, repeat, mirror };

// Phong and Blinn shade with diffuse and specular light; Lambert with diffuse light only;
// constant ignores the lights and shows the diffuse contents as they are.
enum class LightingModel { phong, blinn, lambert, constant };

// One channel of a material. Its contents are nothing, a colour or an image.
class MaterialProperty {
public:
    using Contents = std::variant<std::monostate, Color, ImagePtr>;

    Contents contents;
    // Scales the property's effect: the normal map's strength (0 flat, 1 full) for `normal`, a
    // multiplier of the colour otherwise.
    float intensity = 1;
    // Texture wrapping along u (S) and v (T). Mipmapped trilinear filtering is always used.
    WrapMode wrapS = WrapMode::clamp;
    WrapMode wrapT = WrapMode::clamp;
    // The most texels along the axis of a pixel's footprint that one sample may average where
    // the surface is seen at a slant (anisotropic filtering); 1 is plain trilinear. Clamped to
    // what the GL offers; 1 where it offers none.
    float maxAnisotropy = 1;

    void setColor(Color c) { contents = c; }
    void setImage(ImagePtr image) { contents = std::move(image); }  // a null image empties it
    void clear() { contents = std::monostate{}; }
    bool isEmpty() const;
    // The colour, or null when the contents are not a colour.
    const Color* color() const { return std::get_if<Color>(&contents); }
    // The image, or null when the contents are not an image.
    ImagePtr image() const;
};

class Material {
public:
    Material();

    std::string name;
    MaterialProperty diffuse;   // default: white
    MaterialProperty specular;  // default: black (no highlight)
    MaterialProperty normal;    // a tangent-space normal map; empty means the mesh normals
    MaterialProperty emission;  // default: empty (no glow); added after lighting

    // The specular exponent (Phong/Blinn). Values below 1 give broad, soft highlights.
    float shininess = 1;
    // Opacity factor: 1 opaque, 0 invisible. Multiplies the alpha of the diffuse contents.
    float transparency = 1;
    // Draw both faces (back faces are shaded with the flipped normal); otherwise only front faces.
    bool doubleSided = false;
    LightingModel lightingModel = LightingModel::blinn;
    bool writesToDepthBuffer = true;
    bool readsFromDepthBuffer = true;
    // Lit by the Sun with a night side instead of by the scene's lights (daylight.h); off by
    // default.
    Daylight daylight;

    // True when the renderer sorts it with the transparent geometry (drawn back to front after
    // the opaque): transparency below 1, or a diffuse colour with alpha below 1. Transparent
    // pixels of an image on an opaque material are blended in place.
    bool isTransparent() const;
    // True when every pixel it draws is fully opaque: not transparent, and the diffuse contents
    // are an opaque colour or an image without transparent pixels.
    bool isSolid() const;
};

}  // namespace scene
