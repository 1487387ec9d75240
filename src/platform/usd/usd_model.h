#pragma once
// What a model preview needs of a USD layer, read and checked: the stage's metadata and every
// visible mesh as triangles in the stage's space, with the look of its bound material.
//
// Units: positions are in the layer's units (metresPerUnit converts them to metres); colours are
// linear RGB in 0…1, as USD writes them; texture coordinates are USD's (origin bottom left).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/math_types.h"

namespace usd {

enum class UpAxis { y, z };

struct LinearColor {
    float r = 0, g = 0, b = 0;
    friend bool operator==(const LinearColor&, const LinearColor&) = default;
};

struct Bounds {
    scene::Vector3 min, max;
    bool isEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    static Bounds empty();
    void add(scene::Vector3 p);
    void add(const Bounds& other);
};

enum class TextureWrap { repeat, mirror, clamp };

// A UsdPreviewSurface as the preview shows it.
struct ModelMaterial {
    std::string path;  // the Material prim, e.g. "/Phobos/Materials/Regolith"
    LinearColor diffuseColor{0.18f, 0.18f, 0.18f};
    // A texture for the diffuse colour: a path inside the package ("textures/rock.png"),
    // relative paths resolved against the layer and checked not to leave the package.
    std::optional<std::string> diffuseTexture;
    std::string textureCoordinates = "st";  // the primvar the texture reads
    TextureWrap wrapS = TextureWrap::repeat, wrapT = TextureWrap::repeat;
    LinearColor emissiveColor;
    float opacity = 1;
    float roughness = 0.5f;
};

struct ModelMesh {
    std::string path;  // the Mesh prim
    // Per vertex; transforms are applied (the stage's space), normals are unit length.
    std::vector<scene::Vector3> positions;
    std::vector<scene::Vector3> normals;
    std::vector<std::array<float, 2>> textureCoordinates;  // empty, or one per vertex
    // Three per triangle, counter-clockwise seen from the front.
    std::vector<std::uint32_t> triangles;
    std::optional<std::size_t> material;  // into UsdModel::materials
    // primvars:displayColor (its mean when it varies over the mesh), when the mesh has one.
    std::optional<LinearColor> displayColor;
    bool doubleSided = false;

    std::size_t triangleCount() const { return triangles.size() / 3; }
};

struct UsdModel {
    std::string defaultPrim;
    double metersPerUnit = 0.01;  // USD's fallback when a layer does not say
    UpAxis upAxis = UpAxis::y;
    std::string documentation;  // the layer's doc string

    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    // Of every mesh's `extent` (its points where it declares none), in the stage's space.
    Bounds extent = Bounds::empty();

    std::size_t triangleCount() const;
    // Width, height and depth in metres, height along the up axis; zeros for an empty model.
    std::array<double, 3> sizeInMeters() const;
};

// A model read from a USDZ package, with the texture files its materials name.
struct PackageFile {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

struct UsdzModel {
    std::string layerPath;  // the package's first file, the layer shown
    UsdModel model;
    // The textures the materials name that the package holds; a material whose texture is
    // missing keeps its path and shows its constant colour.
    std::vector<PackageFile> textures;
    const PackageFile* texture(const std::string& path) const;
};

}  // namespace usd
