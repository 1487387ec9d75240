// SceneView in a window: frames arrive, the delegate runs first, and hit tests use the view size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include "platform/scene/gl/scene_view.h"
#include "platform/scene/gl/surface_format.h"
#include "tests/scene/test_meshes.h"

using namespace scene;

namespace {

struct CountingDelegate : RendererDelegate {
    int frames = 0;
    Renderer* last = nullptr;
    void updateAtTime(Renderer& renderer, double) override {
        ++frames;
        last = &renderer;
    }
};

}  // namespace

TEST(SceneView, DrawsFramesCallingTheDelegateAndPicksInViewCoordinates) {
    auto g = fixtures::makeGlobeScene(0, false, 20);
    CountingDelegate delegate;
    SceneView view;
    view.resize(320, 200);
    view.setScene(g.scene);
    view.setPointOfView(g.camera);
    view.setDelegate(&delegate);
    view.show();
    QElapsedTimer clock;
    clock.start();
    while (delegate.frames < 3 && clock.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!view.glError().isEmpty()) GTEST_SKIP() << view.glError().toStdString();
    ASSERT_GE(delegate.frames, 3);
    EXPECT_EQ(delegate.last, &view.renderer());
    EXPECT_EQ(view.renderer().viewSize(), (Size{320, 200}));

    QImage frame = view.grabFramebuffer();
    QRgb centre = frame.pixel(frame.width() / 2, frame.height() / 2);
    EXPECT_GT(qRed(centre) + qGreen(centre) + qBlue(centre), 150);

    auto hits = view.renderer().hitTest({160, 100});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.back().node, g.planet);  // after the rings that cross the centre
    EXPECT_TRUE(view.renderer().hitTest({2, 2}).empty());
    view.setDelegate(nullptr);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    useSceneSurfaceFormatByDefault();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
