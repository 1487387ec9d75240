// The readout per pointer move on the shipped globe at 1280×800 (goal: under 0.2 ms): the pick
// of the planet's point under the pointer on the last drawn frame, then the four surface grids
// sampled there, and the status line's text. In the same run, the floor (the pick alone) and the
// peer the hover runs anyway (the landmark pick, a hit test of every node). The pointer sweeps
// a grid of points over the view, with the camera at orbit 15 (about half of them over the planet;
// the counter says how many).

#include <QGuiApplication>

#include <variant>
#include <vector>

#include <benchmark/benchmark.h>

#include "catalogue/mars_data_manager.h"
#include "globe/scene_coordinator.h"
#include "globe/surface_readout.h"
#include "platform/scene/gl/gl_renderer.h"
#include "platform/scene/gl/offscreen.h"

namespace {

constexpr int width = 1280, height = 800;

// The application the renderer and the scene need, made before either.
struct GuiApplication {
    GuiApplication()
    {
        static int argc = 1;
        static char name[] = "readout_bench";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    }
};

// The coordinator's globe drawn once offscreen, so that picks answer from a real frame.
struct DrawnGlobe : GuiApplication {
    globe::SceneCoordinator coordinator{MarsDataManager::shared()};
    scene::OffscreenRenderer offscreen;
    std::vector<scene::Point> points;
    std::unique_ptr<globe::SurfaceReadout> readout;
    std::string error;

    DrawnGlobe()
    {
        auto grids = globe::SurfaceGrids::load(std::string(AREOLUX_TEST_RESOURCE_DIR) + "/surface_grids.bin");
        if (auto* failed = std::get_if<std::string>(&grids)) {
            error = *failed;
            return;
        }
        readout = std::make_unique<globe::SurfaceReadout>(std::move(std::get<globe::SurfaceGrids>(grids)));
        if (!offscreen.initialize(&error)) return;
        coordinator.setRenderingEnabled(true);
        // Close enough that the planet fills most of the view, as when one reads the surface.
        coordinator.editCameraParameters([](globe::SceneCameraParameters& camera) { camera.orbit = 15; });
        offscreen.renderer().scene = coordinator.scene();
        offscreen.renderer().pointOfView = coordinator.scene()->cameraNode;
        offscreen.renderer().delegate = &coordinator;
        for (int frame = 0; frame < 120; ++frame) offscreen.render(width, height, frame / 60.0);
        for (int y = 20; y < height; y += 40)
            for (int x = 20; x < width; x += 40) points.push_back({double(x), double(y)});
    }

    ~DrawnGlobe()
    {
        offscreen.renderer().delegate = nullptr;
    }

    bool ready(benchmark::State& state)
    {
        if (!readout || !error.empty()) {
            state.SkipWithError(error.c_str());
            return false;
        }
        return true;
    }
};

DrawnGlobe& drawnGlobe()
{
    static DrawnGlobe* globe = new DrawnGlobe;
    return *globe;
}

// The floor: the planet's point under the pointer alone.
void BM_PickSurfacePoint(benchmark::State& state)
{
    DrawnGlobe& g = drawnGlobe();
    if (!g.ready(state)) return;
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const scene::Point p = g.points[i++ % g.points.size()];
        const auto point = g.coordinator.surfacePointAt(p.x, p.y);
        hits += point.has_value();
        benchmark::DoNotOptimize(point);
    }
    state.counters["over planet"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_PickSurfacePoint)->Unit(benchmark::kMicrosecond);

// The readout per pointer move: pick, four grids sampled, the line's text.
void BM_ReadoutPerPointerMove(benchmark::State& state)
{
    DrawnGlobe& g = drawnGlobe();
    if (!g.ready(state)) return;
    std::size_t i = 0;
    for (auto _ : state) {
        const scene::Point p = g.points[i++ % g.points.size()];
        std::string text;
        if (const auto point = g.coordinator.surfacePointAt(p.x, p.y)) {
            if (const auto reading = g.readout->sample(point->latitudeDeg, point->eastLongitudeDeg))
                text = globe::readoutText(*reading);
        }
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ReadoutPerPointerMove)->Unit(benchmark::kMicrosecond);

// The peer: the landmark pick every hover runs already (hit test of the drawn frame's nodes).
void BM_LandmarkPickPeer(benchmark::State& state)
{
    DrawnGlobe& g = drawnGlobe();
    if (!g.ready(state)) return;
    std::size_t i = 0;
    for (auto _ : state) {
        const scene::Point p = g.points[i++ % g.points.size()];
        benchmark::DoNotOptimize(g.coordinator.landmarkIndexAt(p.x, p.y));
    }
}
BENCHMARK(BM_LandmarkPickPeer)->Unit(benchmark::kMicrosecond);

}  // namespace
