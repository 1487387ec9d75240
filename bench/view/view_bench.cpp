// The globe on screen with the shipped catalogue's craters (1,179 dots) in a 1280 × 800 window:
//   hover handling per mouse move (hit test, highlight and bottom label), through a real mouse
//   event, against the hit test alone (its floor) and the 1 ms goal;
//   a tap on a dot to the first drawn frame of the turn it starts (the window's reaction to the
//   pick included), and the same from a real click, whose tap waits for the double-click
//   interval first; one frame of the same window is their peer.

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "catalogue/mars_data_manager.h"
#include "globe/scene_coordinator.h"
#include "globe/view/mars_view.h"
#include "platform/scene/gl/scene_view.h"
#include "platform/scene/gl/surface_format.h"

namespace {

int craterCategory()
{
    const auto categories = MarsDataManager::shared().fetchCategories(MarsDataManager::categoriesStatement);
    for (std::size_t i = 0; i < categories.size(); ++i) {
        if (categories[i]._type == "craters") return int(i);
    }
    return 0;
}

bool waitUntil(const std::function<bool()>& condition, int milliseconds = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// One window with the globe, facing Gale from orbit 20, and the window's reaction to a pick.
struct Globe {
    Globe()
    {
        coordinator = std::make_unique<globe::SceneCoordinator>(MarsDataManager::shared());
        coordinator->setCategorySelection(craterCategory());
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new globe::MarsView(*coordinator, window.get());
        layout->addWidget(view);
        QObject::connect(coordinator.get(), &globe::SceneCoordinator::lastRendererChanged, window.get(),
                         [this] { ++frames; });
        QObject::connect(coordinator.get(), &globe::SceneCoordinator::selectedLandmarkFlagChanged, window.get(), [this] {
            const long picked = coordinator->selectedLandmarkIndex();
            for (const MarsLandmark& l : MarsDataManager::shared().landmarksInCategory(coordinator->categorySelection())) {
                if (l._index() != picked) continue;
                QMetaObject::invokeMethod(window.get(), [this, l] { coordinator->selectLandmark(l); },
                                          Qt::QueuedConnection);
            }
        });
        window->show();
        ok = QTest::qWaitForWindowExposed(window.get()) && waitUntil([this] { return frames > 2; });
        face(227.81f, -5.37f);
    }

    ~Globe()
    {
        window.reset();
        coordinator.reset();
    }

    void face(float theta, float phi)
    {
        coordinator->editCameraParameters([&](globe::SceneCameraParameters& c) {
            c.theta = theta;
            c.phi = phi;
            c.orbit = 20;
            c.vTheta = c.vPhi = 0;
        });
        const int target = frames + 3;
        waitUntil([&] { return frames >= target; });
    }

    // The view points of the dots in sight, and as many points between them.
    std::vector<QPointF> hoverPath() const
    {
        std::vector<QPointF> points;
        const scene::Renderer& renderer = view->sceneView().renderer();
        for (const auto& dot : coordinator->scene()->dotsArr) {
            const scene::Vector3 p = renderer.projectPoint(dot->worldPosition());
            if (p.x < 0 || p.y < 0 || p.x >= view->width() || p.y >= view->height() || p.z <= 0 || p.z >= 1) continue;
            if (coordinator->landmarkIndexAt(p.x, p.y) != dot->index) continue;  // behind the planet
            points.emplace_back(p.x, p.y);
            points.emplace_back(p.x + 17, p.y + 11);
        }
        return points;
    }

    std::unique_ptr<globe::SceneCoordinator> coordinator;
    std::unique_ptr<QWidget> window;
    globe::MarsView* view = nullptr;
    int frames = 0;
    bool ok = false;
};

// Made on first use, gone before the application object (main resets it).
std::unique_ptr<Globe>& globeSlot()
{
    static std::unique_ptr<Globe> globe;
    return globe;
}

Globe& sharedGlobe()
{
    if (!globeSlot()) globeSlot() = std::make_unique<Globe>();
    return *globeSlot();
}

void BM_HoverMouseMove(benchmark::State& state)
{
    Globe& globe = sharedGlobe();
    if (!globe.ok) {
        state.SkipWithError("no window or no frames");
        return;
    }
    const std::vector<QPointF> path = globe.hoverPath();
    std::size_t i = 0, named = 0;
    for (auto _ : state) {
        const QPointF p = path[i++ % path.size()];
        QMouseEvent move(QEvent::MouseMove, p, globe.view->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(globe.view, &move);
        named += globe.view->bottomLabelString().isEmpty() ? 0 : 1;
    }
    state.counters["dots"] = double(globe.coordinator->scene()->dotsArr.size());
    state.counters["path points"] = double(path.size());
    state.counters["named share"] = double(named) / double(std::max<std::int64_t>(1, state.iterations()));
    state.counters["goal ms"] = 1.0;
}
BENCHMARK(BM_HoverMouseMove)->Unit(benchmark::kMicrosecond);

// The floor of a hover: the hit test alone.
void BM_HitTestOnly(benchmark::State& state)
{
    Globe& globe = sharedGlobe();
    if (!globe.ok) {
        state.SkipWithError("no window or no frames");
        return;
    }
    const std::vector<QPointF> path = globe.hoverPath();
    std::size_t i = 0;
    for (auto _ : state) {
        const QPointF p = path[i++ % path.size()];
        benchmark::DoNotOptimize(globe.coordinator->landmarkIndexAt(p.x(), p.y()));
    }
}
BENCHMARK(BM_HitTestOnly)->Unit(benchmark::kMicrosecond);

// The peer of the two below: one frame of the same window, from asking for it to having it.
void BM_FrameInWindow(benchmark::State& state)
{
    Globe& globe = sharedGlobe();
    if (!globe.ok) {
        state.SkipWithError("no window or no frames");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const int target = globe.frames + 1;
        globe.view->sceneView().update();
        waitUntil([&] { return globe.frames >= target; }, 30000);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_FrameInWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// Times `act` on one dot after another, from the act to the first frame of the turn it starts.
void timeTurns(benchmark::State& state, std::size_t firstDot, const std::function<void(Globe&, QPointF)>& act)
{
    Globe& globe = sharedGlobe();
    if (!globe.ok) {
        state.SkipWithError("no window or no frames");
        return;
    }
    const std::vector<QPointF> path = globe.hoverPath();
    std::size_t i = firstDot;
    for (auto _ : state) {
        const QPointF dot = path[(i += 2) % path.size()];  // even places are dots
        QElapsedTimer clock;
        clock.start();
        act(globe, dot);
        const bool turned = waitUntil([&] { return globe.coordinator->target().counter >= 1; }, 30000);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!turned) {
            state.SkipWithError("no turn started");
            break;
        }
        state.PauseTiming();
        waitUntil([&] { return !globe.coordinator->target().initialized; }, 60000);
        globe.face(227.81f, -5.37f);  // back, so the next dot is where it was
        state.ResumeTiming();
    }
}

// From the recognised tap to the end of the first frame that shows a step of the turn.
void BM_TapToFirstTurnFrame(benchmark::State& state)
{
    timeTurns(state, 0, [](Globe& globe, QPointF dot) { globe.view->tap(dot); });
}
BENCHMARK(BM_TapToFirstTurnFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The same from a real click: the tap waits for the double-click interval first.
void BM_ClickToFirstTurnFrame(benchmark::State& state)
{
    timeTurns(state, 10, [](Globe& globe, QPointF dot) {
        QTest::mouseClick(globe.window->windowHandle(), Qt::LeftButton, {},
                          globe.view->mapTo(globe.window.get(), dot.toPoint()));
    });
    state.counters["double-click interval ms"] = QApplication::doubleClickInterval();
}
BENCHMARK(BM_ClickToFirstTurnFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    scene::useSceneSurfaceFormatByDefault();
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    globeSlot().reset();
    return 0;
}
