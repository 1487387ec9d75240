// Picking and drawing a scene shaped like the globe: a 100×100 sphere, eleven rings, 1,200 dots
// of 675 vertices and 56 label bands, seen from the start orbit (30) at 1280×800. The frames of
// the default globe are compared with the bare planet's in the same run.
//
// The frame benchmarks need a display with OpenGL 3.3 (run under xvfb-run on a machine without
// one); they skip themselves otherwise. Counters: draw calls, triangles, instances culled and
// simplified per frame.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <vector>

#include "bench/frame_ratios.h"
#include "platform/scene/gl/offscreen.h"
#include "platform/scene/hit_test.h"
#include "platform/scene/vector_math.h"
#include "tests/scene/test_meshes.h"

using namespace scene;

namespace {

const Size viewSize{1280, 800};

fixtures::GlobeScene& globe() {
    static fixtures::GlobeScene g = fixtures::makeGlobeScene(1200, true);
    return g;
}

// A view point on a front dot, one on the planet's face, one in empty space.
std::vector<Point> pickPoints() {
    auto& g = globe();
    Matrix4 pov = presentedWorldTransform(*g.camera, g.camera.get());
    std::vector<Point> points;
    for (const auto& dot : g.dots) {
        Vector3 p = projectPoint(*g.camera->camera, pov, viewSize, dot->worldPosition());
        if (dot->worldPosition().z > 6) {
            points.push_back({p.x, p.y});
            break;
        }
    }
    points.push_back({640, 400});
    points.push_back({20, 20});
    return points;
}

// The whole pick as the renderer does it: evaluate the scene, then cast the ray.
void BM_Pick(benchmark::State& state) {
    auto& g = globe();
    auto points = pickPoints();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto results = hitTest(*g.scene, g.camera.get(), viewSize, points[i++ % points.size()]);
        hits += results.size();
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["results"] = benchmark::Counter(double(hits) / double(state.iterations()));
}
BENCHMARK(BM_Pick)->Unit(benchmark::kMicrosecond);

// Only the ray cast, on an already evaluated presentation.
void BM_PickRayOnly(benchmark::State& state) {
    auto& g = globe();
    Presentation p = present(*g.scene, g.camera.get());
    auto points = pickPoints();
    std::size_t i = 0;
    for (auto _ : state) {
        auto results = hitTest(p, *g.camera->camera, viewSize, points[i++ % points.size()]);
        benchmark::DoNotOptimize(results.data());
    }
}
BENCHMARK(BM_PickRayOnly)->Unit(benchmark::kMicrosecond);

OffscreenRenderer* offscreen() {
    static int argc = 1;
    static char name[] = "scene_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    static OffscreenRenderer* renderer = [] {
        auto* r = new OffscreenRenderer;
        std::string error;
        if (!r->initialize(&error)) {
            delete r;
            return static_cast<OffscreenRenderer*>(nullptr);
        }
        return r;
    }();
    return renderer;
}

fixtures::GlobeScene planetOnly() {
    auto g = fixtures::makeGlobeScene(0, false);
    while (!g.planet->childNodes().empty()) g.planet->childNodes().back()->removeFromParentNode();
    return g;
}

// The frames compared: the bare planet (the floor), the default globe (planet, rings and 1,200
// dots) and the default globe with its label bands.
enum FrameScene { barePlanet = 0, defaultGlobe = 1, globeWithLabels = 2 };

fixtures::GlobeScene& frameScene(int which) {
    static fixtures::GlobeScene scenes[3] = {planetOnly(), fixtures::makeGlobeScene(1200, false), fixtures::makeGlobeScene(1200, true)};
    return scenes[which];
}

// The shared renderer, or null (the benchmark skipped) without OpenGL 3.3.
OffscreenRenderer* frameRenderer(benchmark::State& state) {
    OffscreenRenderer* r = offscreen();
    if (!r) state.SkipWithError("no OpenGL 3.3 context");
    return r;
}

// Arguments: the scene (FrameScene), forced 4× MSAA (0 or 1), optimisations (culling, reduced
// meshes, sprites and batched labels: 1 on, 0 off). The process CPU per frame is the figure to
// compare: on a shared machine the wall time mostly measures the other processes.
void BM_Frame(benchmark::State& state) {
    OffscreenRenderer* r = frameRenderer(state);
    if (!r) return;
    auto& g = frameScene(static_cast<int>(state.range(0)));
    GLRenderer& gl = r->renderer();
    gl.scene = g.scene;
    gl.pointOfView = g.camera;
    gl.forceMultisampling = state.range(1) != 0;
    gl.cullingEnabled = gl.levelOfDetailEnabled = gl.batchingEnabled = state.range(2) != 0;
    r->renderFrame(1280, 800, 0);  // uploads
    double cpu0 = bench::processSeconds();
    for (auto _ : state) r->renderFrame(1280, 800, 0);
    state.counters["processCpuMs"] = (bench::processSeconds() - cpu0) * 1000 / double(state.iterations());
    const FrameStatistics& s = gl.lastFrameStatistics();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = double(s.triangles);
    state.counters["culled"] = s.instancesCulled;
    state.counters["simplified"] = s.instancesSimplified;
    state.counters["samples"] = gl.effectiveSamples();
}
BENCHMARK(BM_Frame)
    ->ArgNames({"scene", "msaa4x", "optimised"})
    ->Args({barePlanet, 0, 1})
    ->Args({defaultGlobe, 0, 1})
    ->Args({globeWithLabels, 0, 1})
    ->Args({barePlanet, 1, 1})
    ->Args({defaultGlobe, 1, 1})
    ->Args({globeWithLabels, 1, 1})
    ->Args({globeWithLabels, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The three frames drawn in turn, frame by frame, so that the load of other processes falls
// on all alike: the median process CPU of each, and the default globe's and the labelled
// globe's as multiples of the bare planet's (goals: 1.3 and 1.5). Argument: forced 4× MSAA.
void BM_FramesSideBySide(benchmark::State& state) {
    OffscreenRenderer* r = frameRenderer(state);
    if (!r) return;
    GLRenderer& gl = r->renderer();
    gl.forceMultisampling = state.range(0) != 0;
    gl.cullingEnabled = gl.levelOfDetailEnabled = gl.batchingEnabled = true;
    std::vector<double> cpuMs[3];
    int drawCalls[3] = {};
    auto show = [&](int i) {
        gl.scene = frameScene(i).scene;
        gl.pointOfView = frameScene(i).camera;
    };
    for (int i = 0; i < 3; ++i) show(i), r->renderFrame(1280, 800, 0);  // uploads
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            show(i);
            double cpu0 = bench::processSeconds();
            r->renderFrame(1280, 800, 0);
            cpuMs[i].push_back((bench::processSeconds() - cpu0) * 1000);
            drawCalls[i] = gl.lastFrameStatistics().drawCalls;
        }
    }
    bench::reportFrameRatios(state, cpuMs, drawCalls);
    state.counters["samples"] = gl.effectiveSamples();
}
BENCHMARK(BM_FramesSideBySide)->ArgName("msaa4x")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
