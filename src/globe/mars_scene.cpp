/*
 * Builds the whole globe in the constructor: the shared dot materials and disc geometries, the
 * planet sphere and its material, the star dust, the graticule rings, a look-at target at the
 * origin, the camera and a light riding on the camera. Order matters: addPlanet sets planetNode,
 * which addGraticule needs as the parent of every ring, and every later addition is skipped when
 * the sphere failed. exportGeometry is the one gate from kit primitives to scene geometry; it
 * yields null for empty meshes, so callers skip the node. Daylight only flips state on the
 * planet's material and asks for a frame, while mapTexture reads the catalogue's map list and
 * shrinks oversized images through fitToImageLimits.
 */
#include "globe/mars_scene.h"

#include <algorithm>

#include "catalogue/globe_convention.h"
#include "catalogue/mars_data_manager.h"
#include "geometry/uq3d_angle_conversion.h"
#include "geometry/uq3d_cone.h"
#include "geometry/uq3d_disc.h"
#include "geometry/uq3d_primitive.h"
#include "geometry/uq3d_scene_util.h"
#include "geometry/uq3d_sphere.h"
#include "globe/scene_images.h"
#include "imaging/image_context.h"
#include "imaging/image_loading.h"
#include "platform/scene/camera.h"
#include "platform/scene/constraint.h"
#include "platform/scene/light.h"
#include "platform/scene/vector_math.h"

namespace globe {

namespace {

// Target side of the reduction. The scale aims at 2048 whatever the context limits are: an 8192 ×
// 4096 map gets s = min(0.25, 0.5) = 0.25, giving 2048 × 1024.
constexpr double mapTextureSide = 2048;

// The primitive's export with `material` as its only material; null when the primitive could
// not be built (the kit leaves such meshes empty).
std::shared_ptr<scene::Geometry> exportGeometry(const std::shared_ptr<UQ3DPrimitive>& primitive,
                                                const std::shared_ptr<scene::Material>& material)
{
    // A mesh with zero vertices counts as a failure, because a node built on it would draw
    // nothing.
    if (!primitive || primitive->numberOfVertices() == 0) {
        return nullptr;
    }
    std::shared_ptr<scene::Geometry> geometry = primitive->geometry();
    if (!geometry) {
        return nullptr;
    }
    // Replaces whatever materials the export carried. Since the material is shared by pointer,
    // settings made on it later, as with planetMaterial, still take effect.
    geometry->materials = {material};
    return geometry;
}

// One material serves every dot of a look. Changing a dot's look swaps its geometry, and the
// material comes along with it.
void setUpDotMaterial(scene::Material& material, std::string_view imageName)
{
    material.diffuse.setImage(sceneImageNamed(imageName));
    material.specular.setColor(scene::Color::white(0.3f, 1.0f));
    material.shininess = 0.5f;
    // Dots are drawn after everything else in a fixed order (MarsScene::normalDotOrder): they
    // test the planet's depth but write none, so that none cuts into another.
    material.writesToDepthBuffer = false;
}

// Each call makes a new material, so every parallel gets its own transparency, while the six
// meridians share one.
std::shared_ptr<scene::Material> ringMaterial(float transparency)
{
    auto material = std::make_shared<scene::Material>();
    material->diffuse.setColor(scene::Color::white());
    material->doubleSided = true;
    material->transparency = transparency;
    material->shininess = 0.5f;
    return material;
}

scene::Vector4 turnAbout(scene::Vector3 axis, float degrees)
{
    return scene::quaternionFromAxisAngle(axis, UQ3DDegreesToRadians(degrees));
}

}  // namespace

// Uses the shared catalogue; the other constructor accepts any catalogue instead.
MarsScene::MarsScene() : MarsScene(MarsDataManager::shared()) {}

MarsScene::MarsScene(MarsDataManager& catalogue) : catalogue_(catalogue)
{
    setUpDotMaterial(*normalMaterial, "normal_dot");
    setUpDotMaterial(*selectedMaterial, "selected_dot");
    setUpDotMaterial(*highlightedMaterial, "highlighted_dot");

    // The normal disc is built from 0.05 where the large disc uses 0.15. Selected and highlighted
    // dots also share selectedScale, so they differ only by material and drawing order.
    normalGeom = exportGeometry(UQ3DDisc::meshWithGeometry(0.01f, 0.05f, 0.05f, 24, 24, false), normalMaterial);
    // Two exports of one disc: separate geometries, each with its own material.
    const std::shared_ptr<UQ3DDisc> largeDisc = UQ3DDisc::meshWithGeometry(0.01f, 0.15f, 0.15f, 24, 24, false);
    selectedGeom = exportGeometry(largeDisc, selectedMaterial);
    highlightedGeom = exportGeometry(largeDisc, highlightedMaterial);

    // The sphere has radius planetGeometry (8). If its export fails, addPlanet and everything hung
    // on planetNode are skipped.
    planetSphere = exportGeometry(UQ3DSphere::meshWithGeometry(planetGeometry, 100, 100), planetMaterial);

    // Null when the particle resource is missing; both particle blocks check for that.
    particleSystem = scene::ParticleSystem::named("starDust");
    if (particleSystem) {
        particleSystem->warmupDuration = 0;
        particleSystem->birthRate = 1000;
    }

    planetMaterial->specular.setColor(scene::Color::white(0.2f, 0.7f));
    planetMaterial->shininess = 0.7f;
    planetMaterial->normal.intensity = 1.0f;
    planetMaterial->normal.setImage(sceneImageNamed("mars_norm"));
    // The same filtering applies to the map and its normal map, so the relief does not blur apart
    // from the colour.
    planetMaterial->normal.maxAnisotropy = surfaceAnisotropy;
    planetMaterial->diffuse.maxAnisotropy = surfaceAnisotropy;
    planetMaterial->lightingModel = scene::LightingModel::phong;
    planetMaterial->doubleSided = false;
    // Map 0's texture. When it is null the diffuse property stays empty and the planet is plain.
    planetMaterial->diffuse.setImage(mapTexture(0));

    background = scene::Color::black();

    if (particleSystem) {
        particleSystem->emitterShape = scene::EmitterShape::sphere;
        // Particles are born on a sphere of radius 60 around the origin, so they surround the
        // camera at 20 and its whole zoom range.
        particleSystem->emitterRadius = 60;
        particleSystem->birthLocation = scene::BirthLocation::surface;
        particleSystem->speedFactor = 0.05f;
        addParticleSystem(particleSystem);
    }

    // Must come before addGraticule, which hangs its rings on planetNode.
    addPlanet();
    addGraticule();
    // Shares the placeNames pointer, so later changes to the layout show without assigning it
    // again.
    screenTextLayout = placeNames;

    // Left at the origin, so the look-at constraint aims the camera and light at the planet's
    // centre.
    auto target = std::make_shared<scene::Node>();
    target->name = "lookAtTarget";
    rootNode()->addChildNode(target);

    // The kit's default camera is exactly the globe's: perspective, 60 degrees, the SSAO settings.
    cameraNode->camera = UQ3DSceneUtil::defaultCamera();
    cameraNode->name = "camera";
    // Starts 12 units above the surface (20 − 8).
    cameraNode->setPosition({0, 0, 20});

    auto lightNode = std::make_shared<scene::Node>();
    lightNode->name = "light";
    lightNode->light = std::make_shared<scene::Light>();
    lightNode->light->type = scene::LightType::directional;
    lightNode->light->intensity = 1100;
    // As a child of the camera this position is in the camera's frame. For a directional light
    // only its direction counts, and that comes from the look-at constraint.
    lightNode->setPosition({0, 0, 30});
    lightNode->categoryBitMask = 2;

    // One constraint object serves both the camera and the light.
    auto lookAtCentre = std::make_shared<scene::LookAtConstraint>(target);
    lookAtCentre->gimbalLockEnabled = true;
    cameraNode->constraints = {lookAtCentre};
    lightNode->constraints = {lookAtCentre};

    cameraNode->addChildNode(lightNode);
    rootNode()->addChildNode(cameraNode);
}

scene::Vector3 MarsScene::surfaceDirection(double latitude, double westLongitude)
{
    // Placed as the dots are, in the globe convention.
    return UQ3DSceneUtil::vectorFromTheta(globeLongitudeFromWest(westLongitude), globeLatitudeFromNorth(latitude), 1);
}

void MarsScene::showDaylight(double latitude, double westLongitude)
{
    planetMaterial->daylight.enabled = true;
    planetMaterial->daylight.towardSun = surfaceDirection(latitude, westLongitude);
    requestFrame();
}

void MarsScene::hideDaylight()
{
    // towardSun is left as it was. The next showDaylight call overwrites it before enabling the
    // light again.
    planetMaterial->daylight.enabled = false;
    requestFrame();
}

void MarsScene::addPlanet()
{
    // Without the sphere there is no planetNode, so the graticule, dots, labels and parallels all
    // skip themselves later.
    if (!planetSphere) {
        return;
    }
    planetSphere->materials = {planetMaterial};
    planetNode = std::make_shared<scene::Node>(planetSphere);
    planetNode->name = "planet";
    planetNode->categoryBitMask = 1;
    planetNode->castsShadow = false;
    planetNode->setPosition({0, 0, 0});
    rootNode()->addChildNode(planetNode);
}

void MarsScene::addGraticule()
{
    // The graticule radius, 8.03, just above the surface.
    const float a = planetGeometry + 0.03f;
    // For each vector, y is used as the ring's radius and z as its height. The southern rings
    // mirror the northern ones by negating z, and the equator takes radius a at height 0.
    const scene::Vector3 p = UQ3DSceneUtil::vectorFromPhi(-30, a);  // latitude 60
    const scene::Vector3 q = UQ3DSceneUtil::vectorFromPhi(-60, a);  // latitude 30
    // This check is required because addParallel does not test planetNode.
    if (planetNode) {
        addParallel(0.03f, p.y, p.z, 0.3f);
        addParallel(0.03f, q.y, q.z, 0.25f);
        // The equator ring is 0.04 high where the other parallels are 0.03.
        addParallel(0.04f, a, 0, 0.3f);
        addParallel(0.03f, q.y, -q.z, 0.25f);
        addParallel(0.03f, p.y, -p.z, 0.3f);
    }

    // One cylinder geometry, radius a and height 0.02, is shared by all six meridian nodes.
    const std::shared_ptr<scene::Geometry> meridian =
        exportGeometry(UQ3DCylinder::meshWithGeometry(0.02f, a, 128, 2, true), ringMaterial(0.5f));
    if (!meridian || !planetNode) {
        return;
    }
    // The 90° turn about Z stands a flat ring upright through the poles.
    const scene::Matrix4 upright = scene::rotationMatrix(turnAbout({0, 0, 1}, 90));
    // Six rings 30° apart each cross both sides of the globe, giving meridians every 30° of
    // longitude.
    for (const float c : {0.0f, 30.0f, 60.0f, 90.0f, 120.0f, 150.0f}) {
        auto ring = std::make_shared<scene::Node>(meridian);
        ring->castsShadow = false;
        ring->setPosition({0, 0, 0});
        // Turned about X by c first, then stood up about Z: every ring passes both poles.
        ring->setTransform(scene::rotationMatrix(turnAbout({1, 0, 0}, c)) * upright);
        planetNode->addChildNode(ring);
    }
}

// Precondition: planetNode is not null. The only caller checks it first.
void MarsScene::addParallel(float h, float r, float y, float transparency)
{
    const std::shared_ptr<scene::Geometry> geometry =
        exportGeometry(UQ3DCylinder::meshWithGeometry(h, r, 128, 2, true), ringMaterial(transparency));
    if (!geometry) {
        return;
    }
    auto ring = std::make_shared<scene::Node>(geometry);
    ring->castsShadow = false;
    // Only the height moves; the ring stays centred on the Y axis.
    ring->setPosition({0, y, 0});
    planetNode->addChildNode(ring);
}

imaging::Image MarsScene::fitToImageLimits(const imaging::Image& image, imaging::Size maximumInput,
                                           imaging::Size maximumOutput)
{
    // An empty image is returned as is, which avoids dividing by a zero extent.
    if (image.isEmpty()) {
        return image;
    }
    // The image must fit both the input and the output limit, so the smaller of each pair applies.
    const double maxW = std::min(maximumInput.width, maximumOutput.width);
    const double maxH = std::min(maximumInput.height, maximumOutput.height);
    const imaging::Rect extent = image.extent();
    if (extent.width > maxW || extent.height > maxH) {
        // The scale ignores maxW and maxH. For example, limits of 4000 on a 4096 × 2048 map give s
        // = min(0.5, 1) = 0.5, and the result is 2048 × 1024.
        const auto s = static_cast<float>(std::min(mapTextureSide / extent.width, mapTextureSide / extent.height));
        return image.scaled(s);
    }
    return image;
}

scene::ImagePtr MarsScene::mapTexture(int mapIndex) const
{
    // The whole list is fetched on every call.
    const std::vector<MarsMap> maps = catalogue_.fetchMaps(MarsDataManager::mapsStatement);
    // A negative or past-the-end index gives null, the plain planet.
    if (mapIndex < 0 || static_cast<std::size_t>(mapIndex) >= maps.size()) {
        return nullptr;
    }
    const MarsMap& map = maps[static_cast<std::size_t>(mapIndex)];
    // A map without a file name gives null before any image is loaded.
    if (!map._fileName) {
        return nullptr;
    }
    const imaging::ImageContext& context = imaging::sharedImageContext();
    const imaging::Image image = fitToImageLimits(imaging::namedImage(*map._fileName),
                                                  context.maximumInputImageSize(),
                                                  context.maximumOutputImageSize());
    return sceneImage(image);
}

}  // namespace globe
