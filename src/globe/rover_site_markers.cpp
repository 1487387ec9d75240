// The rover landing-site markers of MarsScene.

#include "catalogue/globe_convention.h"
#include "geometry/uq3d_disc.h"
#include "geometry/uq3d_scene_util.h"
#include "globe/mars_scene.h"
#include "platform/scene/constraint.h"

namespace globe {
namespace {

// A flat diamond facing +Z (a four-sided disc with corners up, down, left and right).
std::shared_ptr<scene::Geometry> diamond(float radius, scene::Color colour)
{
    // Returns null when the mesh or its geometry is missing or empty, so showRoverSites can give
    // up.
    const auto disc = UQ3DDisc::meshWithGeometry(0.01f, radius, radius, 4, 2, false);
    if (!disc || disc->numberOfVertices() == 0) return nullptr;
    std::shared_ptr<scene::Geometry> geometry = disc->geometry();
    if (!geometry) return nullptr;
    auto material = std::make_shared<scene::Material>();
    material->diffuse.setColor(colour);
    // Constant lighting keeps the colour flat whatever the light, and double sided shows it from
    // either face.
    material->lightingModel = scene::LightingModel::constant;
    material->doubleSided = true;
    geometry->materials = {material};
    return geometry;
}

}  // namespace

void MarsScene::showRoverSites(const std::vector<RoverSite>& sites, scene::Color accent)
{
    // Earlier markers are removed first, so each call replaces the set; an empty list or missing
    // planet leaves none.
    for (const auto& marker : roverMarkers) marker->removeFromParentNode();
    roverMarkers.clear();
    if (sites.empty() || !planetNode) return;
    const std::shared_ptr<scene::Geometry> edge = diamond(0.5f, scene::Color::white());
    // Both geometries are shared by all markers; the smaller fill leaves a white rim 0.12 wide
    // around it.
    const std::shared_ptr<scene::Geometry> fill = diamond(0.38f, accent);
    if (!edge || !fill) return;
    // Markers sit 0.16 units above the planet radius.
    const float r = planetGeometry + 0.16f;
    const auto facingViewer = std::make_shared<scene::BillboardConstraint>(scene::BillboardAxis::all);
    for (std::size_t i = 0; i < sites.size(); ++i) {
        const scene::Vector3 position = UQ3DSceneUtil::vectorFromTheta(
            globeLongitudeFromEast(sites[i].eastLongitudeDeg), globeLatitudeFromNorth(sites[i].latitudeDeg), r);
        auto marker = std::make_shared<RoverSiteSCNNode>(edge);
        // The index is the site's position in `sites`, which hit tests map back to a site.
        marker->index = long(i);
        marker->name = sites[i].rover;
        marker->castsShadow = false;
        marker->setPosition(position);
        marker->constraints = {facingViewer};
        // The fill lies just in front of the edge; it answers hit tests for the same site.
        auto inner = std::make_shared<RoverSiteSCNNode>(fill);
        inner->index = long(i);
        inner->castsShadow = false;
        // Offset along the marker's local +Z, the face the billboard turns toward the viewer, so
        // the fill draws in front of the edge.
        inner->setPosition({0, 0, 0.02f});
        marker->addChildNode(inner);
        planetNode->addChildNode(marker);
        roverMarkers.push_back(std::move(marker));
    }
}

}  // namespace globe
