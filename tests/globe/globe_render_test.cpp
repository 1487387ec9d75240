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
        // The first frame uploads the textures; compare only frames after it.
        render();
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

TEST_F(GlobeRenderTest, DotIsDrawnWhereTheHitTestFindsIt)
{
    // One dot well north of the equator, seen head on: picking and the picture must agree, so
    // that hovering a dot names the dot the user sees.
    MarsLandmarkTexts texts;
    texts.feature = "North Dot";
    coordinator->scene()->showLandmarks({MarsLandmark(platform::Uuid::random(), 42, texts, -40, 0)});
    coordinator->editCameraParameters([](SceneCameraParameters& c) {
        c.theta = 0;
        c.phi = 0;
        c.orbit = 20;
    });
    const QImage with = render();
    const scene::Vector3 dot = coordinator->scene()->dotsArr.front()->worldPosition();
    const scene::Vector3 view = offscreen.renderer().projectPoint(dot);
    EXPECT_LT(view.y, height / 2.0) << "north is up";
    EXPECT_EQ(coordinator->landmarkIndexAt(view.x, view.y), 42);

    coordinator->scene()->showLandmarks({});
    const QImage without = render();
    QImage a = with.copy(int(view.x) - 3, int(view.y) - 3, 7, 7);
    QImage b = without.copy(int(view.x) - 3, int(view.y) - 3, 7, 7);
    EXPECT_GT(differingPixels(a, b), 20) << "the dot is drawn at its picking place";
}

// Daylight on the shipped elevation map, for review and for the broad facts: the half toward
// the Sun is lit, the other half dark, and switching it off gives back the very same picture.
TEST_F(GlobeRenderTest, DaylightLightsTheHalfTowardTheSunOnTheShippedMap)
{
    coordinator->scene()->showLandmarks({});  // the dots keep the camera's light: only the surface
    const QImage before = render();
    // The camera looks at 70° W (theta 20 = east longitude + 90); the Sun stands over 20° E,
    // 90° to the east of the view's centre: the terminator runs down the middle, day to the
    // right.
    coordinator->scene()->showDaylight(0, -20);
    const QImage day = render();
    day.save(QStringLiteral(AREOLUX_BINARY_DIR "/tests/globe-daylight.png"));
    const auto meanLightness = [&](const QImage& image, int x0, int x1) {
        double sum = 0;
        int count = 0;
        for (int y = height / 2 - 40; y < height / 2 + 40; ++y) {
            for (int x = x0; x < x1; ++x, ++count) sum += image.pixelColor(x, y).lightnessF();
        }
        return sum / count;
    };
    // Inside the disc, a band left of centre and one right of it.
    const double west = meanLightness(day, width / 2 - 110, width / 2 - 60);
    const double east = meanLightness(day, width / 2 + 60, width / 2 + 110);
    EXPECT_GT(east, 0.25);
    EXPECT_LT(west, 0.1);
    EXPECT_GT(east, 4 * west);
    coordinator->scene()->hideDaylight();
    EXPECT_EQ(differingPixels(render(), before), 0);
}

}  // namespace
}  // namespace globe

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
