// The globe in a SceneView window, with the shipped catalogue and resources: the coordinator's
// frame step on the rendering thread, frames only while something moves (a drag's spin, a
// turn), the star dust drifting without the frame step, and picks and scene edits on the GUI
// thread while the globe spins (run this program under the thread sanitizer too).

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "catalogue/mars_data_manager.h"
#include "globe/scene_coordinator.h"
#include "platform/scene/gl/scene_view.h"
#include "platform/scene/gl/surface_format.h"
#include "platform/scene/vector_math.h"

namespace globe {
namespace {

// Forwards the frame step to the coordinator, counting the calls and noting their thread.
struct CountingDelegate : scene::RendererDelegate {
    SceneCoordinator* coordinator = nullptr;
    std::atomic<int> calls{0};
    std::atomic<bool> onGuiThread{false};
    void updateAtTime(scene::Renderer& renderer, double time) override
    {
        ++calls;
        if (QThread::currentThread() == qApp->thread()) onGuiThread = true;
        coordinator->updateAtTime(renderer, time);
    }
};

bool waitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void idle(int ms)
{
    waitUntil([] { return false; }, ms);
}

class GlobeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        coordinator = std::make_unique<SceneCoordinator>(MarsDataManager::shared());
        ASSERT_FALSE(coordinator->scene()->dotsArr.empty()) << "the shipped catalogue's first category";
        delegate.coordinator = coordinator.get();
        view = std::make_unique<scene::SceneView>();
        view->resize(400, 250);
        view->setScene(coordinator->scene());
        view->setPointOfView(coordinator->scene()->cameraNode);
        view->setDelegate(&delegate);
        coordinator->setRenderingEnabled(true);
        view->show();
        swaps = std::make_unique<QSignalSpy>(view.get(), &scene::SceneView::frameSwapped);
        if (!waitUntil([&] { return swaps->count() > 0 || !view->glError().isEmpty(); }, 30000)) FAIL() << "no frame";
        if (!view->glError().isEmpty()) GTEST_SKIP() << view->glError().toStdString();
        ASSERT_TRUE(settle(30000));
    }

    void TearDown() override
    {
        if (view) view->setDelegate(nullptr);
        view.reset();
        coordinator.reset();
    }

    // Waits until the view is settled: its picture shows the scene as it is and no frame is
    // due (star dust refreshes aside). Frames may be slow (the sanitizers): no quiet time can
    // tell a finished motion from a slow one.
    bool settle(int ms) { return waitUntil([&] { return view->isSettled(); }, ms); }

    int callsDuring(int ms)
    {
        const int before = delegate.calls;
        idle(ms);
        return delegate.calls - before;
    }

    void drag(double dx)
    {
        coordinator->setGamePadPressed(true);
        coordinator->trackTouch(false, 100, 100);
        for (int i = 1; i <= 5; ++i) coordinator->trackTouch(true, 100 + dx * i, 100);
        coordinator->setGamePadPressed(false);
    }

    CountingDelegate delegate;
    std::unique_ptr<SceneCoordinator> coordinator;
    std::unique_ptr<scene::SceneView> view;
    std::unique_ptr<QSignalSpy> swaps;
};

TEST_F(GlobeViewTest, AtRestTheFrameStepRestsWhileTheDustDrifts)
{
    EXPECT_FALSE(delegate.onGuiThread) << "the frame step runs on the rendering thread";
    EXPECT_EQ(coordinator->lastRenderer(), view->renderer().handle());
    const int pictures = swaps->count();
    EXPECT_EQ(callsDuring(1000), 0);
    EXPECT_GE(swaps->count() - pictures, 2) << "the star dust is refreshed";
    EXPECT_TRUE(view->renderer().lastFrameStatistics().geometryReused) << "over the cached globe";
}

TEST_F(GlobeViewTest, ADragSpinsTheGlobeUntilTheInertiaSettles)
{
    const float theta = coordinator->cameraParameters().theta;
    drag(2);  // a gentle flick to the right
    EXPECT_TRUE(waitUntil([&] { return delegate.calls > 5; }, 10000)) << "the drag draws";
    EXPECT_TRUE(settle(120000)) << "the spin settles";
    const SceneCameraParameters camera = coordinator->cameraParameters();
    const float turned = std::fmod(camera.theta - theta + 540.0f, 360.0f) - 180.0f;
    EXPECT_LT(turned, -1.0f) << "dragging right lowers theta";
    EXPECT_LT(std::fabs(camera.vTheta), 0.05f) << "settled: the picture moves by less than 1/32 pixel a frame";
    EXPECT_EQ(callsDuring(1000), 0);
}

TEST_F(GlobeViewTest, ASpinKeepsDrawingWhileTheEventLoopSleeps)
{
    // The app's GUI thread sleeps in its event loop and wakes for each picture at once, while the
    // rendering thread still lets go of that frame; no frame may be lost there.
    // Until 21 frames are drawn (3 s on a plain build; a stall never gets there).
    const int before = delegate.calls;
    QEventLoop loop;
    QTimer keepSpinning;
    QObject::connect(&keepSpinning, &QTimer::timeout, [&] {
        coordinator->editCameraParameters([](SceneCameraParameters& c) { c.vTheta = 1.5f; });
        if (delegate.calls - before > 20) loop.quit();
    });
    keepSpinning.start(100);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    keepSpinning.stop();
    EXPECT_GT(delegate.calls - before, 20) << "the view stalled";
    EXPECT_TRUE(settle(120000));
}

TEST_F(GlobeViewTest, ATurnPlaysItsStepsAndStops)
{
    const auto landmarks = MarsDataManager::shared().landmarksInCategory(0);
    const MarsLandmark& target = landmarks.at(landmarks.size() / 2);
    const int before = delegate.calls;
    coordinator->selectLandmark(target);
    ASSERT_TRUE(waitUntil([&] { return !coordinator->target().initialized && view->isSettled(); }, 60000))
        << "the turn lands and the view settles";
    EXPECT_GE(delegate.calls - before, coordinator->target().maxSteps) << "one step a frame";
    EXPECT_EQ(coordinator->scene()->selectedIndex, target._index()) << "the dot is marked when the turn lands";
    EXPECT_EQ(callsDuring(1000), 0);
}

TEST_F(GlobeViewTest, PicksAndSceneEditsDuringASpinStayConsistent)
{
    std::set<long> shown;
    for (int category : {0, 1})
        for (const MarsLandmark& l : MarsDataManager::shared().landmarksInCategory(category)) shown.insert(l._index());
    // Label pictures are decoded and laid into one texture the first time; do that before.
    coordinator->setSceneSelectedTag(true);
    ASSERT_TRUE(settle(60000));
    coordinator->setSceneSelectedTag(false);
    ASSERT_TRUE(settle(30000));

    coordinator->editCameraParameters([](SceneCameraParameters& c) { c.vTheta = 1.5f; });
    QElapsedTimer clock;
    clock.start();
    int picks = 0, edits = 0;
    const int framesBefore = delegate.calls;
    // Four seconds, or longer until 21 frames have been drawn and four edits made where frames
    // are slow (sanitizers).
    while (clock.elapsed() < 4000 || ((delegate.calls - framesBefore <= 20 || edits < 4) && clock.elapsed() < 120000)) {
        // A pointer hovering over the globe, as fast as mouse moves come.
        const double x = 200 + 50 * std::sin(picks * 0.7), y = 125 + 35 * std::cos(picks * 0.3);
        const long index = coordinator->landmarkIndexAt(x, y);
        EXPECT_TRUE(index == -1 || shown.count(index)) << index;
        for (const scene::HitTestResult& hit : view->renderer().hitTest({x, y})) {
            // Dots reach 0.275 below and above 8.1 where they stand on edge at the limb, and the
            // highlighted one (the pointer's, larger) 0.375.
            const float r = scene::length(hit.worldCoordinates);
            EXPECT_TRUE(r > 7.7f && r < 8.5f) << "a hit on the globe, its rings, dots or labels: " << r;
        }
        coordinator->scene()->highlightLandmark(index);
        if (++picks % 400 == 0) {
            // What the window does on the GUI thread while frames are drawn.
            switch (edits++ % 4) {
            case 0: coordinator->setCategorySelection(1); break;
            case 1: coordinator->setSceneSelectedTag(true); break;
            case 2: coordinator->setCategorySelection(0); break;
            default: coordinator->setSceneSelectedTag(false); break;
            }
            coordinator->editCameraParameters([](SceneCameraParameters& c) { c.vTheta = 1.5f; });
        }
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_GT(picks, 100);
    EXPECT_GE(edits, 4);
    EXPECT_GT(delegate.calls - framesBefore, 20) << "the globe kept spinning";
}

}  // namespace
}  // namespace globe

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    scene::useSceneSurfaceFormatByDefault();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
