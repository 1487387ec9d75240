// SceneView in a real window: frames on demand, the delegate on the rendering thread, picks on
// the frame drawn last, low-rate particle refreshes, and nothing drawn while nobody can see it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/gl/rendering_thread.h"
#include "platform/scene/gl/scene_view.h"
#include "platform/scene/gl/surface_format.h"
#include "platform/scene/vector_math.h"
#include "tests/scene/test_meshes.h"

using namespace scene;

namespace {

// Counts its calls and notes the thread they come on; optionally moves the camera like the
// globe's free orbit (a turn per frame that decays).
struct Delegate : RendererDelegate {
    std::atomic<int> calls{0};
    std::atomic<bool> onGuiThread{false};
    Renderer* last = nullptr;
    NodePtr camera;
    float orbit = 20, angle = 0, speed = 0, damping = 0.9f;
    void updateAtTime(Renderer& renderer, double) override {
        ++calls;
        if (QThread::currentThread() == qApp->thread()) onGuiThread = true;
        last = &renderer;
        if (camera && speed != 0) {
            angle += speed;
            speed *= damping;
            camera->setPosition({orbit * std::sin(angle), 0, orbit * std::cos(angle)});
        }
    }
};

bool waitUntil(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void idle(int ms) { waitUntil([] { return false; }, ms); }

int brightness(QRgb p) { return qRed(p) + qGreen(p) + qBlue(p); }

class SceneViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        globe = fixtures::makeGlobeScene(0, false, 20);
        delegate.camera = globe.camera;
        view = std::make_unique<SceneView>();
        view->resize(320, 200);
        view->move(0, 0);
        view->setScene(globe.scene);
        view->setPointOfView(globe.camera);
        view->setDelegate(&delegate);
        view->show();
        swaps = std::make_unique<QSignalSpy>(view.get(), &SceneView::frameSwapped);
        if (!waitUntil([&] { return swaps->count() > 0 || !view->glError().isEmpty(); }))
            FAIL() << "no frame within 20 s";
        if (!view->glError().isEmpty()) GTEST_SKIP() << view->glError().toStdString();
        settle();
    }
    void TearDown() override {
        if (view) view->setDelegate(nullptr);
        view.reset();
    }
    // Waits until the picture shows the scene as it is and no frame is due.
    void settle() { ASSERT_TRUE(waitUntil([&] { return view->isSettled(); }, 60000)) << "the view settles"; }
    // Delegate calls and pictures during `ms` of waiting.
    std::pair<int, int> framesDuring(int ms) {
        int calls = delegate.calls;
        int pictures = swaps->count();
        idle(ms);
        return {delegate.calls - calls, swaps->count() - pictures};
    }

    fixtures::GlobeScene globe;
    Delegate delegate;
    std::unique_ptr<SceneView> view;
    std::unique_ptr<QSignalSpy> swaps;
};

}  // namespace

TEST_F(SceneViewTest, DrawsOnTheRenderingThreadAndPicksInViewCoordinates) {
    EXPECT_FALSE(delegate.onGuiThread) << "the delegate runs on the rendering thread";
    EXPECT_EQ(delegate.last, &view->renderer());
    EXPECT_EQ(view->renderer().viewSize(), (Size{320, 200}));
    QImage frame = view->grabFramebuffer();
    ASSERT_EQ(frame.size(), QSize(320, 200) * view->devicePixelRatioF());
    EXPECT_GT(brightness(frame.pixel(frame.width() / 2, frame.height() / 2)), 150);
    EXPECT_EQ(brightness(frame.pixel(2, 2)), 0);

    auto hits = view->renderer().hitTest({160, 100});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.back().node, globe.planet);  // after the rings that cross the centre
    EXPECT_TRUE(view->renderer().hitTest({2, 2}).empty());
}

TEST_F(SceneViewTest, AtRestItDrawsNothing) {
    EXPECT_EQ(framesDuring(1000), std::make_pair(0, 0));
}

TEST_F(SceneViewTest, SceneEditsDrawByThemselvesAndOnlyOnce) {
    struct Edit {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Edit> edits = {
        {"a node moves", [&] { globe.planet->setPosition({3, 0, 0}); }},
        {"a node hides", [&] { globe.planet->hidden = true; }},
        {"a node comes back", [&] { globe.planet->hidden = false; }},
        {"a material changes", [&] { globe.planet->geometry->materials[0]->diffuse.setColor(Color{0.1f, 0.9f, 0.1f, 1}); }},
        {"a node is added", [&] {
             auto ball = std::make_shared<Node>(fixtures::sphere(1, 8, 8));
             ball->geometry->materials = {fixtures::colorMaterial(Color{1, 0, 0, 1}, LightingModel::constant)};
             ball->setPosition({0, 0, 12});  // between the planet and the camera
             globe.scene->rootNode()->addChildNode(ball);
         }},
        {"the background changes", [&] { globe.scene->background = Color{0.2f, 0.2f, 0.6f, 1}; }},
    };
    for (const Edit& edit : edits) {
        const int calls = delegate.calls, pictures = swaps->count();
        const QImage before = view->grabFramebuffer();
        ASSERT_TRUE(view->isSettled());
        edit.apply();
        EXPECT_FALSE(view->isSettled()) << edit.what << ": the picture is out of date at once";
        EXPECT_TRUE(waitUntil([&] { return swaps->count() > pictures; }, 5000)) << edit.what;
        settle();
        EXPECT_NE(view->grabFramebuffer(), before) << edit.what;
        EXPECT_LE(delegate.calls - calls, 3) << edit.what << ": a frame or two, then rest";
    }
    EXPECT_EQ(framesDuring(500), std::make_pair(0, 0));
}

TEST_F(SceneViewTest, AFrameRequestRunsTheDelegateWithoutDrawingWhenNothingChanged) {
    const int calls = delegate.calls, pictures = swaps->count();
    globe.scene->requestFrame();
    EXPECT_TRUE(waitUntil([&] { return delegate.calls > calls; }, 5000));
    idle(300);
    EXPECT_EQ(delegate.calls, calls + 1);
    EXPECT_EQ(swaps->count(), pictures);
    view->requestFrame();
    EXPECT_TRUE(waitUntil([&] { return delegate.calls > calls + 1; }, 5000));
}

TEST_F(SceneViewTest, MotionDrivenByTheDelegateRunsUntilItSettles) {
    delegate.speed = 0.05f;  // radians a frame, shrinking by a tenth each frame
    globe.scene->requestFrame();
    EXPECT_TRUE(waitUntil([&] { return delegate.calls > 10; }, 10000));
    settle();
    // 0.05 · 0.9^n radians at 20 units moves the picture by less than 1/32 px after some
    // 60 frames; the frames stop there.
    EXPECT_GT(delegate.calls, 30);
    EXPECT_LT(delegate.calls, 120);
    EXPECT_EQ(framesDuring(1000), std::make_pair(0, 0));
}

TEST_F(SceneViewTest, RunningParticlesRefreshAtTheirOwnLowRateWithoutTheDelegate) {
    auto dust = ParticleSystem::fromJson(
        R"({"birthRate": 400, "warmupDuration": 2, "lifeSpan": 4, "speed": 0.5, "size": 0.4, "color": [1, 1, 1, 1],
            "emitter": {"radius": 15, "birthLocation": "volume"}})");
    ASSERT_TRUE(dust);
    view->setParticleFramesPerSecond(5);
    globe.scene->addParticleSystem(dust);
    EXPECT_TRUE(waitUntil([&] { return dust->hasStarted(); }, 5000));
    settle();  // the scene frames for the new system are done; refreshes go on
    // Wait for the refreshes themselves: a loaded machine draws them late, never early. A
    // refresh starts after the one before was shown and at least 200 ms after that one
    // started, so seven shown refreshes span at least five intervals.
    const int calls = delegate.calls;
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> shownAt;
    auto shown = QObject::connect(view.get(), &SceneView::frameSwapped, [&] { shownAt.push_back(clock.elapsed()); });
    ASSERT_TRUE(waitUntil([&] { return shownAt.size() >= 7; }, 60000)) << "particles go on refreshing";
    QObject::disconnect(shown);
    EXPECT_GE(shownAt[6] - shownAt[0], 5 * 200) << "no more than 5 refreshes a second";
    EXPECT_EQ(delegate.calls - calls, 0) << "particle refreshes do not run the delegate";
    EXPECT_TRUE(view->renderer().lastFrameStatistics().geometryReused);

    globe.scene->paused = true;  // particles stand still: nothing to draw
    idle(300);
    EXPECT_EQ(framesDuring(1000).second, 0);
    globe.scene->paused = false;
    view->setPlaying(false);
    idle(300);
    EXPECT_EQ(framesDuring(1000).second, 0);
}

TEST_F(SceneViewTest, HiddenMinimisedOrCoveredWindowsDrawNothing) {
    auto editAndCount = [&] {
        globe.planet->setPosition(globe.planet->position() + Vector3{0.5f, 0, 0});
        return framesDuring(600).first;
    };
    view->hide();
    EXPECT_EQ(editAndCount(), 0) << "hidden";
    view->show();
    EXPECT_TRUE(waitUntil([&] { return view->isDrawable() && delegate.calls > 0; }, 5000));
    settle();
    EXPECT_TRUE(view->isDrawable());

    view->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(waitUntil([&] { return !view->isDrawable(); }, 5000));
    EXPECT_EQ(editAndCount(), 0) << "minimised";
    view->setWindowState(Qt::WindowNoState);
    view->show();
    EXPECT_TRUE(waitUntil([&] { return view->isDrawable(); }, 5000));
    settle();

    // Another window over the whole view, then away again.
    QWidget cover;
    cover.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    cover.setGeometry(view->window()->geometry().adjusted(-20, -20, 20, 20));
    cover.show();
    cover.raise();
    if (!waitUntil([&] { return !view->isDrawable(); }, 3000)) GTEST_SKIP() << "this display does not report covered windows";
    EXPECT_EQ(editAndCount(), 0) << "covered";
    const int calls = delegate.calls;
    cover.hide();
    EXPECT_TRUE(waitUntil([&] { return view->isDrawable(); }, 5000));
    EXPECT_TRUE(waitUntil([&] { return delegate.calls > calls; }, 5000)) << "what changed while covered is drawn";
}

TEST_F(SceneViewTest, ResizingDrawsAtTheNewSize) {
    view->resize(400, 240);
    EXPECT_TRUE(waitUntil([&] { return view->grabFramebuffer().size() == QSize(400, 240) * view->devicePixelRatioF(); }, 5000));
    EXPECT_EQ(view->renderer().viewSize(), (Size{400, 240}));
}

namespace {

// Refuses its first start, as a driver that cannot run the renderer would.
class RefusingOnceThread : public RenderingThread {
public:
    using RenderingThread::RenderingThread;
    std::atomic<int> starts{0};

protected:
    bool prepare(std::string* reason) override {
        if (starts++ == 0) {
            *reason = "refused on purpose";
            return false;
        }
        return RenderingThread::prepare(reason);
    }
};

struct StateReceiver : QObject {
    int states = 0;
    bool event(QEvent* event) override {
        if (event->type() != RenderingStateEvent::eventType()) return QObject::event(event);
        ++states;
        return true;
    }
};

}  // namespace

TEST(RenderingThreadTest, AFailedStartIsTriedAgainAndThenDraws) {
    GLRenderer renderer;
    StateReceiver receiver;
    RefusingOnceThread thread(renderer, &receiver);
    thread.begin();
    ASSERT_TRUE(waitUntil([&] { return receiver.states == 1; }));
    if (thread.starts == 0) GTEST_SKIP() << thread.startError().toStdString();  // no OpenGL context here
    EXPECT_EQ(thread.startState(), RenderingThread::Start::failed);
    EXPECT_EQ(thread.startError(), "refused on purpose");
    EXPECT_EQ(thread.sync([] { return FramePlanPtr(); }), RenderingThread::Outcome::notReady);

    thread.begin();  // what the view's next showing does
    ASSERT_TRUE(waitUntil([&] { return receiver.states == 2; }));
    EXPECT_EQ(thread.startState(), RenderingThread::Start::ready) << thread.startError().toStdString();
    EXPECT_EQ(thread.startError(), "");
    EXPECT_EQ(thread.sync([] { return FramePlanPtr(); }), RenderingThread::Outcome::nothingToDraw);
    thread.begin();  // running: nothing to do
    EXPECT_EQ(thread.starts, 2);
    thread.end();
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    useSceneSurfaceFormatByDefault();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
