// The globe's costs on the shipped catalogue: one camera step, building a category's dots, a
// category switch end to end, switching the labels on, one frame of the whole scene at
// 1280×800 (llvmpipe when there is no GPU), and the globe's frames beside the bare planet's.

#include <QGuiApplication>

#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/frame_ratios.h"
#include "bench/globe/frames_in_turn.h"
#include "catalogue/mars_data_manager.h"
#include "globe/scene_coordinator.h"
#include "platform/scene/gl/gl_screen_text.h"
#include "platform/scene/gl/offscreen.h"
#include "platform/scene/presentation.h"
#include "platform/scene/vector_math.h"

namespace {

globe::SceneCoordinator& sharedCoordinator()
{
    static globe::SceneCoordinator coordinator(MarsDataManager::shared());
    return coordinator;
}

int craterCategory()
{
    const auto categories = MarsDataManager::shared().fetchCategories(MarsDataManager::categoriesStatement);
    for (std::size_t i = 0; i < categories.size(); ++i) {
        if (categories[i]._type == "craters") return static_cast<int>(i);
    }
    return 0;
}

// The planet alone: no rings, dots, bands or names.
void stripToBarePlanet(globe::MarsScene& scene)
{
    while (!scene.planetNode->childNodes().empty()) scene.planetNode->childNodes().back()->removeFromParentNode();
    scene.dotsArr.clear();
    scene.screenTextLayout = nullptr;
}

// The side-by-side frames' three globes of the crater category without star dust: the bare
// planet (the floor), the globe with its dots and bands but no place names, and the globe with
// its labels and names.
void makeBareGlobeAndLabelled(std::unique_ptr<globe::SceneCoordinator> (&coordinators)[3])
{
    for (auto& c : coordinators) {
        c = std::make_unique<globe::SceneCoordinator>(MarsDataManager::shared());
        c->setCategorySelection(craterCategory());
        c->scene()->removeAllParticleSystems();
        c->setRenderingEnabled(true);
    }
    stripToBarePlanet(*coordinators[0]->scene());
    coordinators[1]->scene()->screenTextLayout = nullptr;
    coordinators[2]->setSceneSelectedTag(true);
}

void BM_UpdateCamera(benchmark::State& state)
{
    globe::SceneCoordinator& coordinator = sharedCoordinator();
    coordinator.editCameraParameters([](globe::SceneCameraParameters& c) {
        c.vTheta = 0.5f;
        c.vPhi = 0.1f;
    });
    for (auto _ : state) {
        coordinator.updateCamera();
    }
}
BENCHMARK(BM_UpdateCamera);

void BM_ShowLandmarksCraters(benchmark::State& state)
{
    globe::SceneCoordinator& coordinator = sharedCoordinator();
    const std::vector<MarsLandmark> craters = MarsDataManager::shared().landmarksInCategory(craterCategory());
    for (auto _ : state) {
        coordinator.scene()->showLandmarks(craters);
    }
    state.counters["dots"] = static_cast<double>(craters.size());
}
BENCHMARK(BM_ShowLandmarksCraters)->Unit(benchmark::kMillisecond);

void BM_CategorySwitch(benchmark::State& state)
{
    globe::SceneCoordinator& coordinator = sharedCoordinator();
    const int craters = craterCategory();
    const int other = craters == 0 ? 1 : 0;
    for (auto _ : state) {
        state.PauseTiming();
        coordinator.setCategorySelection(other);
        state.ResumeTiming();
        coordinator.setCategorySelection(craters);
    }
}
BENCHMARK(BM_CategorySwitch)->Unit(benchmark::kMillisecond);

void BM_ShowLabels(benchmark::State& state)
{
    globe::SceneCoordinator& coordinator = sharedCoordinator();
    coordinator.setSceneSelectedTag(true);  // the first switch also decodes the label images
    coordinator.setSceneSelectedTag(false);
    for (auto _ : state) {
        coordinator.scene()->showLabels(true);
        state.PauseTiming();
        coordinator.scene()->showLabels(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowLabels)->Unit(benchmark::kMillisecond);

void BM_FullSceneFrame(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "globe_bench";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);

    globe::SceneCoordinator coordinator(MarsDataManager::shared());
    coordinator.setCategorySelection(craterCategory());
    coordinator.setSceneSelectedTag(true);
    coordinator.setRenderingEnabled(true);
    if (coordinator.scene()->particleSystem) coordinator.scene()->particleSystem->advance(60);

    scene::OffscreenRenderer offscreen;
    std::string error;
    if (!offscreen.initialize(&error)) {
        state.SkipWithError(("no OpenGL 3.3: " + error).c_str());
        return;
    }
    offscreen.renderer().scene = coordinator.scene();
    offscreen.renderer().pointOfView = coordinator.scene()->cameraNode;
    offscreen.renderer().delegate = &coordinator;
    double time = 0;
    offscreen.render(1280, 800, time);  // uploads textures and meshes once
    for (auto _ : state) {
        time += 1.0 / 60;
        benchmark::DoNotOptimize(offscreen.render(1280, 800, time));
    }
    offscreen.renderer().delegate = nullptr;
}
BENCHMARK(BM_FullSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shipped globe spinning at 1280×800, three ways drawn in turn frame by frame (so the load of
// other processes falls on all alike): the bare planet (the floor), the default globe (rings and
// the crater dots) and the globe with its labels, without the star dust. Counters: the median
// process CPU of each frame and the two globes' as multiples of the bare planet's (goals 1.3
// and 1.5), and draw calls. Argument: forced 4× MSAA.
void BM_GlobeFramesSideBySide(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "globe_bench";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);

    std::unique_ptr<globe::SceneCoordinator> coordinators[3];
    if (MarsDataManager::shared().landmarksInCategory(craterCategory()).empty()) {
        state.SkipWithError("no catalogue: set AREOLUX_RESOURCES");
        return;
    }
    makeBareGlobeAndLabelled(coordinators);

    scene::OffscreenRenderer offscreen;
    std::string error;
    if (!offscreen.initialize(&error)) {
        state.SkipWithError(("no OpenGL 3.3: " + error).c_str());
        return;
    }
    scene::GLRenderer& gl = offscreen.renderer();
    gl.forceMultisampling = state.range(0) != 0;
    std::vector<double> cpuMs[3];
    int drawCalls[3] = {};
    bench::drawFramesInTurn(state, offscreen, coordinators, 0.3f, cpuMs, drawCalls);  // a steady spin
    bench::reportFrameRatios(state, cpuMs, drawCalls);
    state.counters["samples"] = gl.effectiveSamples();
}
BENCHMARK(BM_GlobeFramesSideBySide)->ArgName("msaa4x")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Up close: the same three frames at a fixed camera over Noachis Terra (20° S 20° E, crowded with craters) at
// the orbit given, the third with the labels and the place names (a crater selected): the bare
// planet, the globe without names, the globe with bands and names. A slow turn keeps the names
// moving. Goal: the named globe at most 1.5 times the bare planet.
void BM_NamesFramesSideBySide(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "globe_bench";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    const std::vector<MarsLandmark> craters = MarsDataManager::shared().landmarksInCategory(craterCategory());
    if (craters.empty()) {
        state.SkipWithError("no catalogue: set AREOLUX_RESOURCES");
        return;
    }
    const float orbit = float(state.range(0));
    std::unique_ptr<globe::SceneCoordinator> coordinators[3];
    makeBareGlobeAndLabelled(coordinators);
    for (auto& c : coordinators) {
        c->editCameraParameters([&](globe::SceneCameraParameters& p) {
            p.theta = 110, p.phi = -20, p.orbit = orbit;  // over Noachis Terra
        });
    }
    for (const MarsLandmark& l : craters)
        if (l._feature() == "Cassini") coordinators[2]->scene()->markSelectedLandmark(l._index());

    scene::OffscreenRenderer offscreen;
    std::string error;
    if (!offscreen.initialize(&error)) {
        state.SkipWithError(("no OpenGL 3.3: " + error).c_str());
        return;
    }
    std::vector<double> cpuMs[3];
    int drawCalls[3] = {};
    std::size_t names = 0;
    bench::drawFramesInTurn(state, offscreen, coordinators, 0.05f, cpuMs, drawCalls, [&](std::size_t i) {
        if (i == 2) names = offscreen.renderer().lastScreenTexts().size();
    });
    bench::reportFrameRatios(state, cpuMs, drawCalls);
    state.counters["placedTexts"] = double(names);
}
BENCHMARK(BM_NamesFramesSideBySide)->ArgName("orbit")->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The bare planet as it was shaded before the sharper surface: the normal map at 2048 × 1024
// (each texel the mean of four of the shipped map's) and plain trilinear filtering.
void shadeAsBefore(globe::MarsScene& scene)
{
    scene::Material& planet = *scene.planetMaterial;
    planet.diffuse.maxAnisotropy = planet.normal.maxAnisotropy = 1;
    if (const scene::ImagePtr sharp = planet.normal.image()) planet.normal.setImage(sharp->halved());
}

// The bare planet shaded as before and as now, drawn in turn, at the orbit given (the closest
// and the start orbit), over Noachis Terra. Goal: now at most 1.3 times before. Second argument:
// the anisotropy tried on the sharper planet (0: the scene's own), to choose it by measurement.
void BM_SurfaceShadingSideBySide(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "globe_bench";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    if (MarsDataManager::shared().landmarksInCategory(craterCategory()).empty()) {
        state.SkipWithError("no catalogue: set AREOLUX_RESOURCES");
        return;
    }
    std::unique_ptr<globe::SceneCoordinator> planets[2];
    for (auto& p : planets) {
        p = std::make_unique<globe::SceneCoordinator>(MarsDataManager::shared());
        p->scene()->removeAllParticleSystems();
        p->setRenderingEnabled(true);
        stripToBarePlanet(*p->scene());
        p->editCameraParameters([&](globe::SceneCameraParameters& c) {
            c.theta = 110, c.phi = -20, c.orbit = float(state.range(0));
        });
    }
    shadeAsBefore(*planets[0]->scene());
    if (state.range(1) > 0) {
        scene::Material& now = *planets[1]->scene()->planetMaterial;
        now.diffuse.maxAnisotropy = now.normal.maxAnisotropy = float(state.range(1));
    }
    scene::OffscreenRenderer offscreen;
    std::string error;
    if (!offscreen.initialize(&error)) {
        state.SkipWithError(("no OpenGL 3.3: " + error).c_str());
        return;
    }
    std::vector<double> cpuMs[2];
    int drawCalls[2] = {};
    bench::drawFramesInTurn(state, offscreen, planets, 0.05f, cpuMs, drawCalls);
    const double before = bench::median(cpuMs[0]), now = bench::median(cpuMs[1]);
    state.counters["beforeCpuMs"] = before;
    state.counters["nowCpuMs"] = now;
    state.counters["ratio"] = before > 0 ? now / before : 0;
    state.counters["glMaxAnisotropy"] = offscreen.renderer().description().maxAnisotropy;
}
BENCHMARK(BM_SurfaceShadingSideBySide)->ArgNames({"orbit", "anisotropy"})->ArgsProduct({{10, 30}, {0, 1, 2, 8}})->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Placing the names of one frame alone (no drawing): the crater category with the bands, the
// camera over Noachis Terra at the closest and at the start orbit. Goal: under 1 ms.
void BM_PlaceNames(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "globe_bench";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    globe::SceneCoordinator coordinator(MarsDataManager::shared());
    coordinator.setCategorySelection(craterCategory());
    coordinator.setSceneSelectedTag(true);
    coordinator.editCameraParameters([&](globe::SceneCameraParameters& p) {
        p.theta = 110, p.phi = -20, p.orbit = float(state.range(0));
    });
    coordinator.updateCamera();
    const auto scene = coordinator.scene();
    const scene::gl::ScreenTextFonts fonts;
    scene::ScreenTextFrame frame;
    frame.viewSize = {1280, 800};
    frame.pointOfViewWorld = scene::presentedWorldTransform(*scene->cameraNode, scene->cameraNode.get());
    const scene::Camera camera = *scene->cameraNode->camera;
    const scene::Matrix4 pov = frame.pointOfViewWorld;
    // As the renderer projects for its layout: one matrix for the frame.
    const scene::Matrix4 toClip = scene::inverse(pov) * camera.projectionTransform(1280.0 / 800.0);
    frame.project = [&](scene::Vector3 w) {
        const scene::Vector4 c = scene::transformVector(toClip, {w.x, w.y, w.z, 1});
        return scene::Vector3{float((c.x / c.w + 1) / 2 * 1280), float((1 - c.y / c.w) / 2 * 800), (c.z / c.w + 1) / 2};
    };
    frame.measure = [&](const std::string& text, scene::ScreenTextStyle style) { return fonts.measure(text, style); };
    std::size_t placed = 0;
    for (auto _ : state) {
        frame.time += 1.0 / 60;
        placed = scene->placeNames->layout(*scene, frame).texts.size();
    }
    state.counters["placedTexts"] = double(placed);
}
BENCHMARK(BM_PlaceNames)->ArgName("orbit")->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
