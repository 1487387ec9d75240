/*
 * Turns a parsed USD model into a scene. Each mesh gets one material and is split into geometry
 * parts with 16-bit indices, all under a model node that is turned upright for Z-up stages. The
 * bounding box centre and the farthest vertex, both in scene space, give the sphere that
 * ModelOrbit frames. A camera carrying a directional and an ambient light is added last and placed
 * by applyPointOfView, which can be called again as the orbit changes.
 */
#include "preview/model_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/geometry.h"
#include "platform/scene/light.h"
#include "platform/scene/material.h"
#include "platform/scene/vector_math.h"

namespace preview {
namespace {

// 65535 vertices numbered 0 to 65534 fit in a uint16_t index, so geometryParts splits meshes at
// this count.
constexpr std::size_t kMaxVerticesPerGeometry = 65535;  // 16-bit indices

scene::WrapMode wrapMode(usd::TextureWrap wrap) {
    switch (wrap) {
        case usd::TextureWrap::mirror: return scene::WrapMode::mirror;
        case usd::TextureWrap::clamp: return scene::WrapMode::clamp;
        case usd::TextureWrap::repeat: break;
    }
    return scene::WrapMode::repeat;
}

std::shared_ptr<scene::Material> sceneMaterial(const usd::ModelMesh& mesh, const usd::UsdModel& model,
                                               const std::map<std::string, scene::ImagePtr>& textures) {
    auto material = std::make_shared<scene::Material>();
    material->doubleSided = mesh.doubleSided;
    material->lightingModel = scene::LightingModel::blinn;
    if (!mesh.material) {
        // Without a material USD renderers show the display colour, or a middle grey.
        material->diffuse.setColor(sceneColor(mesh.displayColor.value_or(usd::LinearColor{0.5f, 0.5f, 0.5f})));
        material->specular.setColor(scene::Color::white(0.08f));
        material->shininess = 24;
        return material;
    }
    // mesh.material is an index into model.materials.
    const usd::ModelMaterial& m = model.materials[*mesh.material];
    material->name = m.path;
    // The texture is used only when the material names one, the mesh has texture coordinates and
    // the map holds that image; otherwise the flat diffuse colour is used.
    const scene::ImagePtr texture =
        m.diffuseTexture && !mesh.textureCoordinates.empty() && textures.count(*m.diffuseTexture) ? textures.at(*m.diffuseTexture)
                                                                                                 : nullptr;
    if (texture) {
        material->diffuse.setImage(texture);
        material->diffuse.wrapS = wrapMode(m.wrapS);
        material->diffuse.wrapT = wrapMode(m.wrapT);
    } else {
        material->diffuse.setColor(sceneColor(m.diffuseColor));
    }
    // A rough surface has a faint, broad highlight; a smooth one a small, bright one.
    const float smoothness = 1 - m.roughness;
    // Roughness 0 gives a specular of 0.54 white, and roughness 1 gives 0.04.
    material->specular.setColor(scene::Color::white(0.04f + 0.5f * smoothness * smoothness));
    const float alpha = std::max(m.roughness * m.roughness, 0.05f);
    // With roughness 0.5, alpha is 0.25 and the shininess is 2 / 0.0625 − 2 = 30; roughness 0 hits
    // the 0.05 floor, giving 798, which is clamped to 512; roughness 1 gives 0, which is clamped
    // to 1.
    material->shininess = std::clamp(2 / (alpha * alpha) - 2, 1.0f, 512.0f);
    if (m.emissiveColor.r > 0 || m.emissiveColor.g > 0 || m.emissiveColor.b > 0)
        material->emission.setColor(sceneColor(m.emissiveColor));
    material->transparency = m.opacity;
    return material;
}

// One geometry for a part of the mesh: the given triangles, their vertices renumbered from 0.
std::shared_ptr<scene::Geometry> geometryPart(const usd::ModelMesh& mesh, const std::vector<std::uint32_t>& vertices,
                                              std::vector<std::uint16_t> indices) {
    // Copies the position and normal of each listed mesh vertex in part order, so local index i in
    // `indices` refers to vertices[i].
    scene::GeometrySource positions{scene::SourceSemantic::vertex, {}, {}};
    scene::GeometrySource normals{scene::SourceSemantic::normal, {}, {}};
    positions.vectors.reserve(vertices.size());
    normals.vectors.reserve(vertices.size());
    for (std::uint32_t v : vertices) {
        positions.vectors.push_back(mesh.positions[v]);
        normals.vectors.push_back(mesh.normals[v]);
    }
    std::vector<scene::GeometrySource> sources{std::move(positions), std::move(normals)};
    if (!mesh.textureCoordinates.empty()) {
        // USD's texture origin is the bottom left; the scene's is the top left.
        scene::GeometrySource uv{scene::SourceSemantic::texcoord, {}, {}};
        uv.points.reserve(vertices.size());
        // Flips V, so (0.2, 0.9) becomes (0.2, 0.1).
        for (std::uint32_t v : vertices) uv.points.push_back({mesh.textureCoordinates[v][0], 1.0 - mesh.textureCoordinates[v][1]});
        sources.push_back(std::move(uv));
    }
    scene::GeometryElement element;
    element.primitiveCount = indices.size() / 3;
    element.indices = std::move(indices);
    return std::make_shared<scene::Geometry>(std::move(sources), std::move(element));
}

// The mesh in parts of at most 65535 vertices each, in triangle order.
std::vector<std::shared_ptr<scene::Geometry>> geometryParts(const usd::ModelMesh& mesh) {
    std::vector<std::shared_ptr<scene::Geometry>> parts;
    constexpr std::uint32_t unused = std::numeric_limits<std::uint32_t>::max();
    // Maps each mesh vertex to its number in the current part, or unused; flush resets only the
    // entries it set, so the vector is never refilled.
    std::vector<std::uint32_t> local(mesh.positions.size(), unused);  // index within the current part
    std::vector<std::uint32_t> vertices;
    std::vector<std::uint16_t> indices;
    auto flush = [&] {
        // An empty part is never emitted, so a mesh without a full triangle gives no geometry.
        if (indices.empty()) return;
        parts.push_back(geometryPart(mesh, vertices, std::move(indices)));
        for (std::uint32_t v : vertices) local[v] = unused;
        vertices.clear();
        indices = {};
    };
    // Trailing indices that do not make a full triangle are skipped, so 7 indices give 2
    // triangles.
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        std::size_t added = 0;
        for (int k = 0; k < 3; ++k) added += local[mesh.triangles[t + std::size_t(k)]] == unused;
        // A triangle is never split across parts: with 65534 vertices and 2 new ones, the part is
        // flushed first, and the triangle's shared vertices are copied into the new part.
        if (vertices.size() + added > kMaxVerticesPerGeometry) flush();
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = mesh.triangles[t + std::size_t(k)];
            if (local[v] == unused) {
                local[v] = std::uint32_t(vertices.size());
                vertices.push_back(v);
            }
            indices.push_back(std::uint16_t(local[v]));
        }
    }
    flush();
    return parts;
}

// A node whose −Z axis (the way a directional light shines) points along `direction`.
scene::NodePtr lightNode(scene::LightType type, float intensity, scene::Vector3 direction) {
    auto node = std::make_shared<scene::Node>();
    node->light = std::make_shared<scene::Light>();
    node->light->type = type;
    node->light->intensity = intensity;
    // Builds an orthonormal basis whose z is opposite the direction, so the node's −Z points along
    // the light.
    const scene::Vector3 z = scene::normalize(-direction);
    const scene::Vector3 x = scene::normalize(scene::cross({0, 1, 0}, z));
    const scene::Vector3 y = scene::cross(z, x);
    scene::Matrix4 m;
    m[0] = x.x, m[1] = x.y, m[2] = x.z;
    m[4] = y.x, m[5] = y.y, m[6] = y.z;
    m[8] = z.x, m[9] = z.y, m[10] = z.z;
    node->setTransform(m);
    return node;
}

}  // namespace

scene::Color sceneColor(const usd::LinearColor& linear, float alpha) {
    auto encode = [](float linearValue) {
        // Non-finite values become 0, and every value is clamped to [0, 1] before the sRGB curve:
        // 0.002 gives 0.0258 on the linear segment, and 0.5 gives about 0.735.
        const double c = std::clamp(std::isfinite(linearValue) ? double(linearValue) : 0.0, 0.0, 1.0);
        return float(c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
    };
    return {encode(linear.r), encode(linear.g), encode(linear.b), alpha};
}

scene::Color modelBackground() { return {0.118f, 0.125f, 0.137f, 1}; }

ModelScene buildModelScene(const usd::UsdModel& model, const std::map<std::string, scene::ImagePtr>& textures) {
    ModelScene out;
    out.scene = std::make_shared<scene::Scene>();
    out.scene->background = modelBackground();
    out.model = std::make_shared<scene::Node>();
    out.model->name = model.defaultPrim;
    // A Z-up stage turns a quarter about X so that its up axis becomes the scene's +Y.
    if (model.upAxis == usd::UpAxis::z) out.model->setRotation({1, 0, 0, -1.57079632679f});
    out.scene->rootNode()->addChildNode(out.model);

    usd::Bounds bounds = usd::Bounds::empty();
    // Taken after the up-axis rotation, so the bounds and radius are measured in the scene's Y-up
    // space.
    const scene::Matrix4 toScene = out.model->transform();
    for (const usd::ModelMesh& mesh : model.meshes) {
        const auto material = sceneMaterial(mesh, model, textures);
        for (auto& geometry : geometryParts(mesh)) {
            geometry->materials.push_back(material);
            auto node = std::make_shared<scene::Node>(geometry);
            node->name = mesh.path;
            out.model->addChildNode(node);
        }
        for (const scene::Vector3& p : mesh.positions) bounds.add(scene::transformPoint(toScene, p));
    }
    // A model with no positions keeps out.center and out.radius as they were first set.
    if (!bounds.isEmpty()) {
        out.center = (bounds.min + bounds.max) * 0.5f;
        float radius = 0;
        for (const usd::ModelMesh& mesh : model.meshes)
            for (const scene::Vector3& p : mesh.positions)
                radius = std::max(radius, scene::length(scene::transformPoint(toScene, p) - out.center));
        // The radius is the distance to the farthest vertex from the box centre; a model whose
        // vertices all sit at one point gives 0, and 1 is used instead.
        out.radius = radius > 0 ? radius : 1;
    }

    out.camera = std::make_shared<scene::Node>();
    out.camera->name = "camera";
    out.camera->camera = std::make_shared<scene::Camera>();
    // Matches the field of view that ModelOrbit uses for its framing distance.
    out.camera->camera->fieldOfView = ModelOrbit::kFieldOfViewDegrees;
    out.scene->rootNode()->addChildNode(out.camera);
    // The key light rides with the camera, from its upper left, so whichever side the user turns
    // to is lit the same way; the ambient light keeps the far side readable.
    out.camera->addChildNode(lightNode(scene::LightType::directional, 1000, {0.75f, -0.45f, -0.48f}));
    out.camera->addChildNode(lightNode(scene::LightType::ambient, 200, {0, 0, -1}));
    // Starts with a 4:3 aspect; calling applyPointOfView again with the real aspect replaces it.
    applyPointOfView(out, framingOrbit(out), 4.0 / 3.0);
    return out;
}

ModelOrbit framingOrbit(const ModelScene& modelScene) { return ModelOrbit(modelScene.center, modelScene.radius); }

void applyPointOfView(const ModelScene& modelScene, const ModelOrbit& orbit, double aspect) {
    const ModelOrbit::PointOfView view = orbit.pointOfView(aspect);
    // The near and far planes hug the model's sphere at the current distance, so they are set
    // together with the transform each time.
    modelScene.camera->setTransform(view.transform);
    modelScene.camera->camera->zNear = view.zNear;
    modelScene.camera->camera->zFar = view.zFar;
}

}  // namespace preview
