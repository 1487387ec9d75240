#pragma once
// The camera motion of the globe as plain steps on the camera records: the free orbit with
// inertia, drag input, zoom limits and the animated turn to a landmark. The scene coordinator
// runs them under its lock and applies the resulting positions to the camera node; keeping
// them free of the scene makes the arithmetic testable on its own.
//
// All angles are degrees, all lengths scene units, all arithmetic 32-bit float unless noted.

#include <optional>

#include "globe/scene_camera_parameters.h"
#include "globe/scene_target_rotation_parameters.h"
#include "globe/touch_location_data.h"
#include "platform/scene/math_types.h"

namespace globe {

// The fixed bounds of the camera.
struct CameraLimits {
    float phiMax = 89.9f;         // upper bound of the camera latitude
    float phiMin = -89.9f;        // lower bound of the camera latitude
    float cameraMinZ = 10;        // smallest orbit radius
    float cameraDefaultZ = 32;    // orbit restored by a double tap
    float cameraMaxZ = 40;        // largest orbit radius
};

// The camera position of an orbit: (orbit·cos phi·sin theta, orbit·sin phi, orbit·cos phi·cos theta).
scene::Vector3 orbitPosition(float theta, float phi, float orbit);

// What one frame step asks of the camera node.
struct CameraFrame {
    std::optional<scene::Vector3> position;  // the new position; none leaves the node where it is
    bool turnEnded = false;                  // this frame landed the turn on its end angles
};

// One frame: a planned turn step when `target.initialized`, otherwise a free-orbit step with
// damping (0.7 while a gesture holds the globe, 0.99 after release). `cameraPosition` is the
// camera node's current position; during a turn the node only moves when all three of its
// coordinates change.
CameraFrame stepCamera(SceneCameraParameters& camera, SceneTargetRotationParameters& target,
                       bool gamePadPressed, const scene::Vector3& cameraPosition,
                       const CameraLimits& limits = {});

// Plans a turn of `target.maxSteps` equal steps from the camera position to above `dot` (a
// world position), the shorter way round; replaces any turn in progress.
void planTargetRotation(SceneTargetRotationParameters& target, int landmarkIndex,
                        const scene::Vector3& cameraPosition, const scene::Vector3& dot,
                        const CameraLimits& limits = {});

// One drag sample at view point (x, y). `continuing` false starts a drag. From the third moving
// sample on, the displacement (scaled with the zoom) is added to half the current velocities.
void trackTouchSample(TouchLocationData& previous, int& touchIteration,
                      SceneCameraParameters& camera, bool continuing, double x, double y);

// The orbit limited to [cameraMinZ, cameraMaxZ] (lower bound first).
float limitOrbit(float orbit, const CameraLimits& limits = {});

// phi limited to [phiMin, phiMax] (upper bound first).
float limitPhi(float phi, const CameraLimits& limits = {});

}  // namespace globe
