// Gestures on one thread while another runs frame steps: the camera records are shared between
// them. Meant for the thread sanitizer; in a plain build it checks the records stay sane.

#include <atomic>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "fake_renderer.h"
#include "fixture_catalogue.h"
#include "globe/scene_coordinator.h"

namespace globe {
namespace {

TEST(SceneCoordinatorThreads, GesturesAndFrameStepsRunConcurrently)
{
    testing::FixtureCatalogue fixture;
    SceneCoordinator coordinator(fixture.catalogue());
    testing::FakeRenderer renderer;
    renderer.scene = coordinator.scene();
    renderer.pointOfView = coordinator.scene()->cameraNode;
    coordinator.setRenderingEnabled(true);
    // The turn's end marks the selected dot from the frame thread.
    coordinator.selectLandmarkIndex(2);

    constexpr int rounds = 2000;
    std::atomic<bool> gesturesDone{false};
    std::thread frames([&] {
        int frame = 0;
        while (!gesturesDone.load() || frame < 100) {
            coordinator.updateAtTime(renderer, frame++ / 60.0);
        }
    });
    std::thread gestures([&] {
        for (int i = 0; i < rounds; ++i) {
            coordinator.setGamePadPressed(true);
            coordinator.trackTouch(i % 10 != 0, 100 + i % 37, 200 - i % 23);
            if (i % 7 == 0) coordinator.zoomIn();
            if (i % 11 == 0) coordinator.zoomOut();
            if (i % 13 == 0) coordinator.zoomBy(0.5f);
            if (i % 50 == 0) coordinator.startTargetRotation(2, 1.3f, -2.7f, 7.5f);
            if (i % 97 == 0) {
                coordinator.editCameraParameters([](SceneCameraParameters& c) { c.orbit = 32; });
            }
            const SceneCameraParameters snapshot = coordinator.cameraParameters();
            EXPECT_GE(snapshot.orbit, 10);
            EXPECT_LE(snapshot.orbit, 40);
            coordinator.setGamePadPressed(false);
        }
        gesturesDone = true;
    });
    gestures.join();
    frames.join();

    const SceneCameraParameters camera = coordinator.cameraParameters();
    EXPECT_FALSE(std::isnan(camera.theta));
    EXPECT_LE(camera.phi, 89.9f);
    EXPECT_GE(camera.phi, -89.9f);
}

}  // namespace
}  // namespace globe
