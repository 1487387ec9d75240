/*
 * Implements the globe's camera steps on records owned by the caller. planTargetRotation
 * precomputes per-step angle arrays and sets target.initialized. Each later stepCamera call
 * consumes one entry, until the last call snaps the camera to the end angles above the target.
 * Without a turn, stepCamera moves the camera by velocities that trackTouchSample feeds from drag
 * samples, and damps them each frame.
 */
#include "globe/camera_orbit.h"

#include <algorithm>
#include <cmath>

#include "geometry/uq3d_scene_util.h"

namespace globe {

namespace {

bool allCoordinatesDiffer(const scene::Vector3& a, const scene::Vector3& b)
{
    // A move that leaves any coordinate equal is skipped.
    return a.x != b.x && a.y != b.y && a.z != b.z;
}

// Rounds to two decimals the way the turn planner compares angles.
float twoDecimals(float value) { return std::floor(value * 100.0f + 0.5f) / 100.0f; }

}  // namespace

float limitOrbit(float orbit, const CameraLimits& limits)
{
    // Lower bound first, so if cameraMinZ exceeded cameraMaxZ the result would be cameraMaxZ.
    return std::min(std::max(orbit, limits.cameraMinZ), limits.cameraMaxZ);
}

float limitPhi(float phi, const CameraLimits& limits)
{
    return std::max(std::min(phi, limits.phiMax), limits.phiMin);
}

scene::Vector3 orbitPosition(float theta, float phi, float orbit)
{
    // phi is negated because vectorFromTheta turns positive phi toward −Y. Example: theta 0, phi
    // 90, orbit 1 gives (0, 1, 0), the north pole.
    return UQ3DSceneUtil::vectorFromTheta(theta, -phi, orbit);
}

CameraFrame stepCamera(SceneCameraParameters& camera, SceneTargetRotationParameters& target,
                       bool gamePadPressed, const scene::Vector3& cameraPosition,
                       const CameraLimits& limits)
{
    CameraFrame frame;
    if (target.initialized) {
        const int k = target.counter;
        // at() throws if the arrays hold fewer than maxSteps entries; planTargetRotation sizes
        // them.
        const float t = std::fmod(target.theta.at(static_cast<std::size_t>(k)), 360.0f);
        const float p = std::fmod(target.phi.at(static_cast<std::size_t>(k)), 360.0f);
        target.counter = k + 1;
        scene::Vector3 v;
        // Steps 0 … maxSteps − 2 use the arrays. The final call snaps instead, so the last array
        // entry is never read.
        if (target.counter < target.maxSteps) {
            camera.theta = t;
            camera.phi = limitPhi(p, limits);
            v = orbitPosition(camera.theta, camera.phi, camera.orbit);
        } else {
            target.counter = 0;
            target.initialized = false;
            camera.theta = target.endTheta;
            camera.phi = target.endPhi;
            // Straight above the target dot, at the current orbit.
            const float length = std::sqrt(target.x * target.x + target.y * target.y +
                                           target.z * target.z);
            // Scales the target's direction to the current orbit length.
            const float f = length > 0 ? camera.orbit / length : 0.0f;
            v = {target.x * f, target.y * f, target.z * f};
            frame.turnEnded = true;
            if (length == 0) {
                // A target at the centre has no direction; stay put rather than jump to it.
                v = cameraPosition;
            }
        }
        if (allCoordinatesDiffer(cameraPosition, v)) {
            frame.position = v;
        }
        // Zeroing the velocities every turn frame leaves no drift once the turn ends.
        camera.vTheta = 0;
        camera.vPhi = 0;
        return frame;
    }

    camera.phi = limitPhi(std::fmod(camera.phi - camera.vPhi, 360.0f), limits);
    const float t = std::fmod(camera.theta - camera.vTheta, 360.0f);
    const scene::Vector3 v = orbitPosition(t, camera.phi, camera.orbit);
    // Reading theta back from the position keeps it within [0, 360] instead of letting it grow
    // without bound.
    camera.theta = UQ3DSceneUtil::angleFromPoint(scene::Point{v.x, v.z});
    frame.position = v;
    // Per-frame decay: at 0.99 a velocity halves after about 69 frames, and at 0.7 after about 2.
    const float damping = gamePadPressed ? 0.7f : 0.99f;
    camera.vTheta *= damping;
    camera.vPhi *= damping;
    return frame;
}

void planTargetRotation(SceneTargetRotationParameters& target, int landmarkIndex,
                        const scene::Vector3& c, const scene::Vector3& b, const CameraLimits& limits)
{
    target.index = landmarkIndex;
    target.startTheta = UQ3DSceneUtil::angleFromPoint(scene::Point{c.x, c.z});
    target.endTheta = UQ3DSceneUtil::angleFromPoint(scene::Point{b.x, b.z});

    // shortestAngleBetween can be negative. Adding 360 and taking the smaller of s and 360 − s
    // puts deltaTheta in [0, 180]. Example: start 350, end 10 gives −340, then 20. Since
    // modAngle(330) is not 10, the turn runs upward through 360.
    double s = UQ3DSceneUtil::shortestAngleBetween(target.endTheta, target.startTheta);
    if (s < 0) {
        s += 360;
    }
    target.deltaTheta = static_cast<float>(360 - s < s ? 360 - s : s);

    // Both ways round are equally short at 180°; go toward smaller theta when that lands on
    // the end angle.
    const double m = UQ3DSceneUtil::modAngle(target.startTheta - target.deltaTheta);
    // Both sides are rounded to two decimals, so float noise cannot break the equality. Example:
    // start 10, end 350 gives m = 350, a match, so delta becomes −20.
    const float mRounded = std::floor(static_cast<float>(m * 100.0) + 0.5f) / 100.0f;
    if (mRounded == twoDecimals(target.endTheta)) {
        target.deltaTheta = -target.deltaTheta;
    }

    const scene::Vector3 north{0, 1, 0};
    const float fromNorthCamera = UQ3DSceneUtil::angleBetweenVectorA(north, c);
    const float fromNorthDot = UQ3DSceneUtil::angleBetweenVectorA(north, b);
    // Latitude is 90 minus the angle from north.
    target.startPhi = 90 - fromNorthCamera;
    target.endPhi = limitPhi(90 - fromNorthDot, limits);
    target.deltaPhi =
        static_cast<float>(UQ3DSceneUtil::shortestAngleBetween(target.endPhi, target.startPhi));

    const auto steps = static_cast<float>(target.maxSteps);
    // Step j holds start + delta·(j + 1)/maxSteps, so the last entry equals start + delta.
    target.theta.assign(static_cast<std::size_t>(target.maxSteps), 0.0f);
    target.phi.assign(static_cast<std::size_t>(target.maxSteps), 0.0f);
    for (int j = 0; j < target.maxSteps; ++j) {
        const auto n = static_cast<float>(j + 1);
        target.theta[static_cast<std::size_t>(j)] = target.deltaTheta / steps * n + target.startTheta;
        target.phi[static_cast<std::size_t>(j)] = target.deltaPhi / steps * n + target.startPhi;
    }

    // The target position is kept for the final snap above it.
    target.x = b.x;
    target.y = b.y;
    target.z = b.z;
    target.counter = 0;
    target.initialized = true;
}

void trackTouchSample(TouchLocationData& previous, int& touchIteration,
                      SceneCameraParameters& camera, bool continuing, double x, double y)
{
    // Starting a drag records the point and restarts the sample count.
    if (!continuing) {
        previous.point = {x, y};
        previous.initialized = true;
        touchIteration = 0;
        return;
    }
    if (!previous.initialized) {
        return;
    }
    // The first two moving samples only record the point.
    if (touchIteration >= 2) {
        // At orbit 40 one point of finger travel turns 0.15°, nearer in proportion less.
        const double k = static_cast<double>(camera.orbit / 40.0f * 0.15f);
        camera.vTheta = camera.vTheta * 0.5f + static_cast<float>((x - previous.point.x) * k);
        // The y displacement enters with the opposite sign to x.
        camera.vPhi = camera.vPhi * 0.5f - static_cast<float>((y - previous.point.y) * k);
    }
    ++touchIteration;
    previous.point = {x, y};
    previous.initialized = true;
}

}  // namespace globe
