// The globe in a 1280×800 SceneView window, as the user meets it (llvmpipe where there is no GPU):
// - at rest, with the star dust drifting: process CPU over a minute, as a share of one core
//   (goal: under 5 %);
// - spinning: pictures shown a second (goal: at least 30), and how long a key press posted to
//   another widget waits before the GUI thread handles it (goal: within 20 ms).
// Each runs once (one iteration); the load average of the machine is reported beside them, as
// other processes share the cores.

#include <QApplication>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/frame_ratios.h"
#include "catalogue/mars_data_manager.h"
#include "globe/scene_coordinator.h"
#include "platform/scene/gl/scene_view.h"

namespace {

using Clock = std::chrono::steady_clock;

QApplication& application()
{
    setenv("AREOLUX_RESOURCES", AREOLUX_TEST_RESOURCE_DIR, 0);  // the build tree's, unless told otherwise
    static int argc = 1;
    static char name[] = "globe_window_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// Runs the event loop (sleeping while there are no events) for some seconds, or until done.
void runEventsFor(double seconds, const std::function<bool()>& done = [] { return false; })
{
    QEventLoop loop;
    QTimer end, poll;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done()) loop.quit();
    });
    end.start(static_cast<int>(seconds * 1000));
    poll.start(50);
    if (!done()) loop.exec();
}

// The globe of the first category in a 1280×800 window, shown and settled.
struct GlobeWindow {
    std::unique_ptr<globe::SceneCoordinator> coordinator;
    std::unique_ptr<scene::SceneView> view;
    int swaps = 0;

    bool open(benchmark::State& state)
    {
        application();
        coordinator = std::make_unique<globe::SceneCoordinator>(MarsDataManager::shared());
        if (coordinator->scene()->dotsArr.empty() || !coordinator->scene()->particleSystem) {
            state.SkipWithError("no catalogue or star dust: set AREOLUX_RESOURCES");
            return false;
        }
        view = std::make_unique<scene::SceneView>();
        view->resize(1280, 800);
        view->setScene(coordinator->scene());
        view->setPointOfView(coordinator->scene()->cameraNode);
        view->setDelegate(coordinator.get());
        coordinator->setRenderingEnabled(true);
        QObject::connect(view.get(), &scene::SceneView::frameSwapped, [this] { ++swaps; });
        view->show();
        runEventsFor(60, [&] { return swaps > 0 || !view->glError().isEmpty(); });
        if (!view->glError().isEmpty() || swaps == 0) {
            state.SkipWithError("no OpenGL 3.3 window");
            return false;
        }
        // Settled: no frame step for a second.
        for (std::uint64_t before = ~0ull; before != view->frameCount();) {
            before = view->frameCount();
            runEventsFor(1.0);
        }
        return true;
    }

    ~GlobeWindow()
    {
        if (view) view->setDelegate(nullptr);
        view.reset();
        coordinator.reset();
    }
};

// What a window did over a span of time: pictures shown, frame steps, process CPU.
struct Span {
    const GlobeWindow& window;
    int swaps0 = window.swaps;
    std::uint64_t frames0 = window.view->frameCount();
    double cpu0 = bench::processSeconds();
    Clock::time_point t0 = Clock::now();

    // Runs the event loop for some seconds and notes the span's figures.
    void run(benchmark::State& state, double seconds)
    {
        runEventsFor(seconds);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        state.counters["cpuPercentOfOneCore"] = 100 * (bench::processSeconds() - cpu0) / wall;
        state.counters["picturesPerSecond"] = (window.swaps - swaps0) / wall;
        state.counters["frameStepsPerSecond"] = double(window.view->frameCount() - frames0) / wall;
        state.counters["seconds"] = wall;
    }
};

// Argument: seconds at rest.
void BM_GlobeWindowAtRest(benchmark::State& state)
{
    for (auto _ : state) {
        GlobeWindow window;
        if (!window.open(state)) return;
        Span{window}.run(state, double(state.range(0)));
    }
    state.counters["loadAverage"] = loadAverage();
}
BENCHMARK(BM_GlobeWindowAtRest)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);

// Argument: seconds of spinning. The spin is kept up the way a drag's release starts it, every
// 100 ms; a second thread posts a key press to a line edit every 37 ms and the GUI thread notes
// how long each waited.
void BM_GlobeWindowSpinning(benchmark::State& state)
{
    for (auto _ : state) {
        GlobeWindow window;
        if (!window.open(state)) return;
        QLineEdit field;
        field.resize(300, 30);
        field.show();

        std::mutex mutex;
        std::deque<Clock::time_point> posted;
        std::vector<double> waitsMs;
        struct Filter : QObject {
            std::function<void()> onKey;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::KeyPress) onKey();
                return QObject::eventFilter(watched, event);
            }
        } filter;
        filter.onKey = [&] {
            std::lock_guard lock(mutex);
            if (posted.empty()) return;
            waitsMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - posted.front()).count());
            posted.pop_front();
        };
        field.installEventFilter(&filter);

        QTimer keepSpinning;
        QObject::connect(&keepSpinning, &QTimer::timeout, [&] {
            window.coordinator->editCameraParameters([](globe::SceneCameraParameters& c) { c.vTheta = 1.5f; });
        });
        keepSpinning.start(100);
        runEventsFor(1.0);  // up to speed

        std::atomic<bool> stop{false};
        std::thread poster([&] {
            while (!stop) {
                {
                    std::lock_guard lock(mutex);
                    posted.push_back(Clock::now());
                }
                QApplication::postEvent(&field, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
                std::this_thread::sleep_for(std::chrono::milliseconds(37));
            }
        });
        Span{window}.run(state, double(state.range(0)));
        stop = true;
        poster.join();
        runEventsFor(0.2);
        keepSpinning.stop();

        std::sort(waitsMs.begin(), waitsMs.end());
        if (!waitsMs.empty()) {
            double sum = 0;
            for (double w : waitsMs) sum += w;
            state.counters["keyWaitMeanMs"] = sum / double(waitsMs.size());
            state.counters["keyWaitP95Ms"] = waitsMs[waitsMs.size() * 95 / 100];
            state.counters["keyWaitMaxMs"] = waitsMs.back();
            state.counters["keys"] = double(waitsMs.size());
        }
        field.removeEventFilter(&filter);
    }
    state.counters["loadAverage"] = loadAverage();
}
BENCHMARK(BM_GlobeWindowSpinning)->Arg(15)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
