#pragma once
// Putting a window's camera straight above a place, the step the globe window tests start from.

#include "globe/scene_coordinator.h"
#include "platform/scene/gl/scene_view.h"
#include "view_test_support.h"

namespace app_test {

// The camera straight above a place (planetocentric latitude, east longitude) at `orbit`, at
// rest; returns once the picture, the projection and the picks show it.
inline void lookFromAbove(globe::SceneCoordinator& coordinator, scene::SceneView& view, double latitude,
                          double eastLongitude, float orbit)
{
    coordinator.editCameraParameters([&](globe::SceneCameraParameters& camera) {
        camera.theta = float(eastLongitude + 90);
        camera.phi = float(latitude);
        camera.orbit = orbit;
        camera.vTheta = 0;
        camera.vPhi = 0;
    });
    coordinator.scene()->requestFrame();
    viewtest::waitUntil([&] { return view.isSettled(); }, 60000);
}

}  // namespace app_test
