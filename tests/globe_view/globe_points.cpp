/*
 * Places the camera above a landmark and finds screen points on the globe. Camera angles come
 * straight from the landmark's longitude and latitude. Dots are located by projecting their world
 * positions through the renderer of the view's scene view. Bare planet is found by sampling around
 * the view's centre against the renderer's hit test and the coordinator's landmark pick.
 */
#include "globe_points.h"

#include <cmath>

#include "globe/scene_coordinator.h"
#include "globe/view/mars_view.h"
#include "platform/scene/gl/scene_view.h"

namespace globe::testing {

void face(SceneCoordinator& coordinator, const MarsLandmark& landmark, float orbit)
{
    // The camera above a dot: theta is the dot's longitude value, phi the negated latitude.
    coordinator.editCameraParameters([&](SceneCameraParameters& camera) {
        // Zeroing vTheta and vPhi after the angles stops any leftover spin from carrying the
        // camera off the dot.
        camera.theta = float(landmark._longitude());
        camera.phi = float(-landmark._latitude());
        camera.orbit = orbit;
        camera.vTheta = 0;
        camera.vPhi = 0;
    });
}

std::optional<QPointF> dotOnScreen(const SceneCoordinator& coordinator, const MarsView& view, long index)
{
    for (const auto& dot : coordinator.scene()->dotsArr) {
        // Matched by index alone; the first matching dot is projected, and without one the loop
        // ends in nullopt.
        if (dot->index != index) continue;
        const scene::Vector3 projected = view.sceneView().renderer().projectPoint(dot->worldPosition());
        // Only x and y of the projection are kept; its depth is dropped.
        return QPointF(projected.x, projected.y);
    }
    return std::nullopt;
}

std::optional<QPointF> barePlanetPoint(const SceneCoordinator& coordinator, const MarsView& view)
{
    const scene::Renderer& renderer = view.sceneView().renderer();
    const QPointF centre(view.width() / 2.0, view.height() / 2.0);
    // 40 rings spaced 4 points apart and 16 directions 22.5° apart, reaching 156 points out; e.g.
    // ring 3, k 4 gives angle π/2, the point 12 below the centre.
    for (int ring = 0; ring < 40; ++ring) {
        for (int k = 0; k < 16; ++k) {
            const double angle = 2 * M_PI * k / 16;
            const QPointF p = centre + QPointF(std::cos(angle), std::sin(angle)) * (ring * 4.0);
            const auto hits = renderer.hitTest(scene::Point{p.x(), p.y()});
            // Bare means the renderer hits something there while the coordinator picks no landmark
            // (a negative index).
            if (!hits.empty() && coordinator.landmarkIndexAt(p.x(), p.y()) < 0) {
                return p;
            }
        }
    }
    return std::nullopt;
}

}  // namespace globe::testing
