// The landmark dots and the place-name label bands of MarsScene.

#include "geometry/uq3d_angle_conversion.h"
#include "geometry/uq3d_cone_segment.h"
#include "geometry/uq3d_scene_util.h"
#include "globe/label_placement.h"
#include "globe/mars_scene.h"
#include "globe/scene_images.h"
#include "platform/scene/constraint.h"
#include "platform/scene/vector_math.h"

namespace globe {

void MarsScene::applyLook(LandmarkSCNNode& dot, const std::shared_ptr<scene::Geometry>& geometry,
                          scene::Vector3 scale) const
{
    dot.geometry = geometry;
    dot.setScale(scale);
}

void MarsScene::showLandmarks(const std::vector<MarsLandmark>& landmarks)
{
    if (!dotsArr.empty()) {
        for (const auto& dot : dotsArr) {
            dot->removeFromParentNode();
        }
        dotsArr.clear();
    }
    if (!normalGeom || landmarks.empty() || !planetNode) {
        return;
    }
    const float r = planetGeometry + 0.1f;
    // One constraint object serves every dot: it keeps no per-node state.
    const auto facingViewer = std::make_shared<scene::BillboardConstraint>(scene::BillboardAxis::all);
    dotsArr.reserve(landmarks.size());
    for (const MarsLandmark& landmark : landmarks) {
        const scene::Vector3 position =
            UQ3DSceneUtil::vectorFromTheta(landmark._longitude(), landmark._latitude(), r);
        auto dot = std::make_shared<LandmarkSCNNode>(normalGeom);
        dot->index = landmark._index();
        dot->feature = landmark._feature().value_or(std::string());
        dot->castsShadow = false;
        planetNode->addChildNode(dot);
        dot->setPosition(position);
        dot->setScale(normalScale);
        dot->constraints = {facingViewer};
        dotsArr.push_back(std::move(dot));
    }
}

std::string MarsScene::highlightLandmark(long i)
{
    highlightedIndex = -1;
    std::string feature;
    for (const auto& dot : dotsArr) {
        if (dot->index == selectedIndex) {
            applyLook(*dot, selectedGeom, selectedScale);
        } else if (dot->index == i) {
            applyLook(*dot, highlightedGeom, selectedScale);
            highlightedIndex = i;
            feature = dot->feature;
        } else {
            applyLook(*dot, normalGeom, normalScale);
        }
    }
    return feature;
}

void MarsScene::markSelectedLandmark(long k)
{
    selectedIndex = -1;
    for (const auto& dot : dotsArr) {
        if (dot->index == k) {
            applyLook(*dot, selectedGeom, selectedScale);
            selectedIndex = k;
        } else {
            applyLook(*dot, normalGeom, normalScale);
        }
    }
    highlightedIndex = -1;
}

void MarsScene::showLabels(bool on)
{
    if (!on) {
        for (const auto& tag : tagsArr) {
            tag->removeFromParentNode();
        }
        tagsArr.clear();
        return;
    }
    if (!tagsArr.empty() || !planetNode) {
        return;
    }
    const float inner = planetGeometry + 0.08f;
    const float outer = inner + 0.01f;
    tagsArr.reserve(labelPlacementCount);
    for (const LabelPlacement& label : labelPlacements()) {
        const float r = label.radius == LabelRadius::outer ? outer : inner;
        if (scene::NodePtr band = addLabel(planetNode, label.image, label.height, r, label.d, label.e)) {
            tagsArr.push_back(std::move(band));
        }
    }
}

scene::NodePtr MarsScene::addLabel(const scene::NodePtr& parent, std::string_view imageName, float h, float r,
                                   float d, float e)
{
    if (!parent) {
        return nullptr;
    }
    const scene::Vector3 centre = UQ3DSceneUtil::vectorFromPhi(d, r);
    const scene::Vector3 top = UQ3DSceneUtil::vectorFromPhi(d + 4, r);
    const scene::Vector3 bottom = UQ3DSceneUtil::vectorFromPhi(d - 5, r);

    const auto segment = UQ3DConeSegment::meshWithGeometry(h, top.y, bottom.y, 128, 2, true);
    if (!segment || segment->numberOfVertices() == 0) {
        return nullptr;
    }
    std::shared_ptr<scene::Geometry> geometry = segment->geometry();
    if (!geometry) {
        return nullptr;
    }
    auto material = std::make_shared<scene::Material>();
    material->diffuse.setImage(labelImage(imageName));
    material->diffuse.wrapS = scene::WrapMode::clamp;
    material->diffuse.wrapT = scene::WrapMode::clamp;
    material->specular.setColor(scene::Color::clear());
    material->shininess = 0.8f;
    material->transparency = 0.9f;
    material->lightingModel = scene::LightingModel::constant;
    geometry->materials = {material};

    auto band = std::make_shared<scene::Node>(geometry);
    band->name = std::string(imageName);
    const scene::Vector3 position{0, centre.z, 0};
    band->setPosition(position);
    band->categoryBitMask = 4;
    band->castsShadow = false;
    band->rotate(scene::quaternionFromAxisAngle(scene::Vector3{0, 1, 0}, UQ3DDegreesToRadians(e)), position);
    parent->addChildNode(band);
    return band;
}

scene::ImagePtr MarsScene::labelImage(std::string_view name)
{
    const std::string key(name);
    if (const auto found = labelImages_.find(key); found != labelImages_.end()) {
        return found->second;
    }
    scene::ImagePtr image = sceneImageNamed(name);
    labelImages_.emplace(key, image);
    return image;
}

}  // namespace globe
