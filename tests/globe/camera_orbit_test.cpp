// The camera arithmetic of the globe: free orbit, turn planning and playback, drag and zoom.

#include "globe/camera_orbit.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/uq3d_scene_util.h"

namespace globe {
namespace {

// The tolerance applies to angles in degrees and to positions alike, unless a test passes its own.
constexpr float tolerance = 1e-3f;

void expectNear(const scene::Vector3& actual, const scene::Vector3& expected, float eps = tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// A dot on the planet's surface at the given orbit angles (camera convention: phi up).
scene::Vector3 dotAt(float theta, float phi) { return orbitPosition(theta, phi, 8.1f); }

// Plays a whole turn, returning the theta the camera had after every frame.
std::vector<float> playTurn(SceneCameraParameters& camera, SceneTargetRotationParameters& target,
                            scene::Vector3& position)
{
    // Frames that do not move the camera return no position, so the position passed to the next
    // frame is replaced only when one comes back.
    std::vector<float> thetas;
    for (int frame = 0; frame < target.maxSteps; ++frame) {
        const CameraFrame result = stepCamera(camera, target, false, position);
        if (result.position) {
            position = *result.position;
        }
        thetas.push_back(camera.theta);
    }
    return thetas;
}

TEST(CameraOrbit, FirstFrameFromTheStartStatePlacesTheCamera)
{
    SceneCameraParameters camera;
    SceneTargetRotationParameters target;
    // The start state is theta 30, phi 15 and orbit 30. It places the camera at x = 30·cos 15°·sin
    // 30° = 14.49, y = 30·sin 15° = 7.765 and z = 30·cos 15°·cos 30° = 25.09.
    const CameraFrame frame = stepCamera(camera, target, false, {0, 0, 20});
    ASSERT_TRUE(frame.position);
    expectNear(*frame.position, {14.49f, 7.765f, 25.09f}, 0.01f);
    EXPECT_NEAR(camera.theta, 30, tolerance);
    EXPECT_FLOAT_EQ(camera.phi, 15);
    EXPECT_FALSE(frame.turnEnded);
}

TEST(CameraOrbit, FreeOrbitMovesAgainstTheVelocitiesAndDamps)
{
    SceneCameraParameters camera;
    camera.vTheta = 2;
    camera.vPhi = -1;
    SceneTargetRotationParameters target;
    stepCamera(camera, target, false, {});
    // Angles move against the velocities: theta 30 − 2 = 28 and phi 15 + 1 = 16. Each frame then
    // multiplies both velocities by 0.99.
    EXPECT_NEAR(camera.theta, 28, tolerance);
    EXPECT_NEAR(camera.phi, 16, tolerance);
    EXPECT_FLOAT_EQ(camera.vTheta, 2 * 0.99f);
    EXPECT_FLOAT_EQ(camera.vPhi, -1 * 0.99f);

    // With the third argument true, the velocity is multiplied by a further 0.7 on top of the
    // 0.99.
    stepCamera(camera, target, true, {});
    EXPECT_FLOAT_EQ(camera.vTheta, 2 * 0.99f * 0.7f);
}

TEST(CameraOrbit, ThetaWrapsIntoAFullTurn)
{
    SceneCameraParameters camera;
    camera.theta = 1;
    camera.vTheta = 3;
    SceneTargetRotationParameters target;
    stepCamera(camera, target, false, {});
    // 1 − 3 gives −2, which wraps to 358.
    EXPECT_NEAR(camera.theta, 358, tolerance);
}

TEST(CameraOrbit, PhiStopsShortOfThePoles)
{
    // Drags far past a pole, also by more than a full turn (fmodf wraps first).
    for (const float vPhi : {-500.0f, -80.0f, 120.0f, 500.0f}) {
        SceneCameraParameters camera;
        camera.vPhi = vPhi;
        SceneTargetRotationParameters target;
        const CameraFrame frame = stepCamera(camera, target, false, {});
        // Phi moves against vPhi, so a negative velocity pushes toward +89.9. Every case,
        // including drags larger than a full turn, must stop there without a NaN theta.
        const float expected = vPhi < 0 ? 89.9f : -89.9f;
        EXPECT_FLOAT_EQ(camera.phi, expected) << vPhi;
        ASSERT_TRUE(frame.position);
        EXPECT_FALSE(std::isnan(camera.theta));
    }
}

TEST(CameraOrbit, OrbitLimits)
{
    struct Case {
        float orbit;
        float expected;
    };
    for (const Case c : {Case{9.5f, 10}, Case{10, 10}, Case{25, 25}, Case{40, 40}, Case{40.5f, 40},
                         Case{-100, 10}}) {
        // The orbit distance is clamped to [10, 40], and far-out-of-range input such as −100 lands
        // on 10.
        EXPECT_FLOAT_EQ(limitOrbit(c.orbit), c.expected) << c.orbit;
    }
}

TEST(CameraOrbit, TrackTouchNeedsAStartSample)
{
    TouchLocationData previous;
    int iteration = 0;
    SceneCameraParameters camera;
    // A moving sample with no recorded start sample is ignored entirely.
    trackTouchSample(previous, iteration, camera, true, 50, 50);
    EXPECT_FALSE(previous.initialized);
    EXPECT_EQ(iteration, 0);
    EXPECT_EQ(previous.point, (scene::Point{0, 0}));
}

TEST(CameraOrbit, TrackTouchAddsDisplacementFromTheThirdMove)
{
    struct Case {
        float orbit;
        float gain;  // degrees per point of finger travel
    };
    // The gain scales with the orbit distance, 0.15 × orbit / 40: 0.15 at 40 and 0.0375 at 10.
    for (const Case c : {Case{40, 0.15f}, Case{10, 0.0375f}}) {
        TouchLocationData previous;
        int iteration = 0;
        SceneCameraParameters camera;
        camera.orbit = c.orbit;
        camera.vTheta = 2;
        camera.vPhi = 1;
        trackTouchSample(previous, iteration, camera, false, 100, 100);
        trackTouchSample(previous, iteration, camera, true, 110, 100);
        trackTouchSample(previous, iteration, camera, true, 120, 100);
        EXPECT_FLOAT_EQ(camera.vTheta, 2) << "the first three samples only record";
        EXPECT_FLOAT_EQ(camera.vPhi, 1);
        EXPECT_EQ(iteration, 2);
        trackTouchSample(previous, iteration, camera, true, 130, 104);
        // The existing velocity is halved, so 2 becomes 1 and 1 becomes 0.5. The finger's travel
        // since the last sample, 10 across and 4 down, times the gain is then added to theta and
        // subtracted from phi.
        EXPECT_NEAR(camera.vTheta, 1 + 10 * c.gain, 1e-5) << c.orbit;
        EXPECT_NEAR(camera.vPhi, 0.5f - 4 * c.gain, 1e-5) << c.orbit;
        EXPECT_EQ(iteration, 3);
        EXPECT_EQ(previous.point, (scene::Point{130, 104}));

        // A new drag starts over.
        trackTouchSample(previous, iteration, camera, false, 0, 0);
        EXPECT_EQ(iteration, 0);
    }
}

// One turn case. The plan is not wrapped, as the −10 and 390 end values show.
struct TurnCase {
    float fromTheta;
    float toTheta;
    float deltaTheta;
    std::vector<float> firstPlanned;   // the first entries of the plan
    std::vector<float> appliedFrames;  // theta after frames 1, 2, … (a prefix)
    float lastPlanned;
};

class CameraTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(CameraTurn, PlansAndPlaysTheShorterWay)
{
    const TurnCase& c = GetParam();
    SceneCameraParameters camera;
    camera.theta = c.fromTheta;
    // Different latitudes at both ends, so that every step changes all three coordinates.
    camera.phi = 5;
    scene::Vector3 position = orbitPosition(camera.theta, camera.phi, camera.orbit);
    SceneTargetRotationParameters target;
    // 7 is an arbitrary dot index that the plan must store. The 20 planned steps split the signed,
    // shorter difference: −40 from 30 to 350, +40 from 350 to 30, and −180 for the tie from 0 to
    // 180.
    planTargetRotation(target, 7, position, dotAt(c.toTheta, 25));

    EXPECT_TRUE(target.initialized);
    EXPECT_EQ(target.index, 7);
    EXPECT_EQ(target.counter, 0);
    EXPECT_NEAR(target.deltaTheta, c.deltaTheta, tolerance);
    ASSERT_EQ(target.theta.size(), 20u);
    ASSERT_EQ(target.phi.size(), 20u);
    for (std::size_t j = 0; j < c.firstPlanned.size(); ++j) {
        EXPECT_NEAR(target.theta[j], c.firstPlanned[j], tolerance) << j;
    }
    EXPECT_NEAR(target.theta.back(), c.lastPlanned, tolerance);

    // A nonzero velocity is set so the test can check that finishing the turn clears it.
    camera.vTheta = 5;
    const std::vector<float> applied = playTurn(camera, target, position);
    for (std::size_t j = 0; j < c.appliedFrames.size(); ++j) {
        EXPECT_NEAR(applied[j], c.appliedFrames[j], tolerance) << "frame " << j + 1;
    }
    // A target of 360 is read as 0 after the last frame.
    EXPECT_NEAR(applied.back(), c.toTheta == 360 ? 0 : c.toTheta, tolerance);
    EXPECT_FALSE(target.initialized);
    EXPECT_EQ(target.counter, 0);
    EXPECT_EQ(camera.vTheta, 0);
    // The last frame puts the camera straight above the target dot.
    expectNear(position, orbitPosition(c.toTheta, 25, camera.orbit), 0.01f);
    EXPECT_NEAR(camera.phi, 25, tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, CameraTurn,
    ::testing::Values(
        TurnCase{30, 350, -40, {28, 26, 24}, {28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0,
                                               -2, -4, -6, -8, 350}, -10},
        TurnCase{350, 30, 40, {352, 354, 356}, {352, 354, 356, 358, 0, 2, 4, 6, 8, 10, 12, 14, 16,
                                                  18, 20, 22, 24, 26, 28, 30}, 390},
        TurnCase{0, 180, -180, {-9, -18}, {-9, -18, -27}, -180}));

TEST(CameraOrbit, TurnPlansLatitudeAndClampsAtThePole)
{
    SceneCameraParameters camera;
    camera.phi = 10;
    scene::Vector3 position = orbitPosition(camera.theta, camera.phi, camera.orbit);
    SceneTargetRotationParameters target;
    const scene::Vector3 pole{0, 8.1f, 0};
    planTargetRotation(target, 1, position, pole);
    EXPECT_NEAR(target.startPhi, 10, tolerance);
    // A dot at the pole would need phi 90, so the plan clamps to 89.9, and the delta is 89.9 − 10
    // = 79.9. The first planned entry is already one step in: 10 + 79.9/20.
    EXPECT_FLOAT_EQ(target.endPhi, 89.9f);
    EXPECT_NEAR(target.deltaPhi, 79.9f, tolerance);
    EXPECT_NEAR(target.phi[0], 10 + 79.9f / 20, tolerance);

    playTurn(camera, target, position);
    EXPECT_FLOAT_EQ(camera.phi, 89.9f);
    // The last frame still stands straight above the dot.
    expectNear(position, {0, 30, 0});
}

TEST(CameraOrbit, TurnStepLeavesTheCameraWhenACoordinateStaysTheSame)
{
    SceneCameraParameters camera;
    SceneTargetRotationParameters target;
    target.initialized = true;
    target.theta.assign(20, 0.0f);
    target.phi.assign(20, 10.0f);
    // The camera already stands at x = 0, and the step's theta of 0 keeps x at 0.
    const scene::Vector3 position{0, 3, 29};
    // Phi changes here, but x stays 0, so no position is returned. The camera angles and the
    // counter still advance.
    const CameraFrame frame = stepCamera(camera, target, false, position);
    EXPECT_FALSE(frame.position);
    EXPECT_EQ(camera.theta, 0);
    EXPECT_EQ(camera.phi, 10);
    EXPECT_EQ(target.counter, 1);
}

TEST(CameraOrbit, NewTurnReplacesTheRunningOne)
{
    SceneCameraParameters camera;
    scene::Vector3 position = orbitPosition(30, 15, 30);
    SceneTargetRotationParameters target;
    planTargetRotation(target, 1, position, dotAt(90, 40));
    for (int i = 0; i < 5; ++i) {
        if (auto p = stepCamera(camera, target, false, position).position) {
            position = *p;
        }
    }
    // Replanning mid-turn starts from the camera's current angles and resets the counter, so the
    // old plan's remaining steps are dropped.
    planTargetRotation(target, 2, position, dotAt(300, 0));
    EXPECT_NEAR(target.startPhi, camera.phi, tolerance);
    EXPECT_EQ(target.counter, 0);
    EXPECT_EQ(target.index, 2);
    EXPECT_NEAR(target.startTheta, camera.theta, tolerance);
}

}  // namespace
}  // namespace globe
