// The globe drawn offscreen with the shipped catalogue and resources: label bands and dots
// reach the picture.

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "catalogue/mars_data_manager.h"
#include "globe/scene_coordinator.h"
#include "platform/scene/gl/offscreen.h"

namespace globe {
namespace {

constexpr int width = 640;
constexpr int height = 400;

// Pixels that differ clearly between two pictures of the same size.
int differingPixels(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888);
    const QImage y = b.convertToFormat(QImage::Format_RGBA8888);
    int count = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int col = 0; col < x.width(); ++col, p += 4, q += 4) {
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++count;
        }
    }
    return count;
}

class GlobeRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(offscreen.initialize(&error)) << error;
        coordinator = std::make_unique<SceneCoordinator>(MarsDataManager::shared());
        ASSERT_FALSE(coordinator->scene()->dotsArr.empty()) << "the shipped catalogue's first category";
        coordinator->scene()->paused = true;  // the same star dust in every picture
        offscreen.renderer().scene = coordinator->scene();
        offscreen.renderer().pointOfView = coordinator->scene()->cameraNode;
        offscreen.renderer().delegate = coordinator.get();
        coordinator->setRenderingEnabled(true);
        // Face the globe head on and hold still.
        coordinator->editCameraParameters([](SceneCameraParameters& c) {
            c.theta = 20;
            c.phi = 10;
            c.orbit = 24;
        });
    }

    void TearDown() override
    {
        offscreen.renderer().delegate = nullptr;
        if (coordinator) coordinator->releaseRenderer(offscreen.renderer());
    }

    QImage render() { return offscreen.render(width, height, 0); }

    scene::OffscreenRenderer offscreen;
    std::unique_ptr<SceneCoordinator> coordinator;
};

TEST_F(GlobeRenderTest, LabelsAddPixels)
{
    const QImage without = render();
    ASSERT_FALSE(without.isNull());
    coordinator->setSceneSelectedTag(true);
    const QImage with = render();
    EXPECT_GT(differingPixels(without, with), width * height / 200) << "the label bands show on the globe";
    coordinator->setSceneSelectedTag(false);
    EXPECT_LT(differingPixels(without, render()), width * height / 1000) << "and go again";
}

TEST_F(GlobeRenderTest, CraterDotsShow)
{
    const QImage withDots = render();
    coordinator->scene()->showLandmarks({});
    const QImage bare = render();
    EXPECT_GT(differingPixels(withDots, bare), 500) << "crater dots are drawn";
}

}  // namespace
}  // namespace globe

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
