// Opening the shipped Phobos model: the text layer parsed alone (goal under 40 ms), the whole
// package read, and the file to its first drawn frame (goal under 300 ms on llvmpipe), with the
// floor of the same run: a frame of the model once it is uploaded.
//
// Run under a display (./run bench starts a virtual one). Times are wall clock; "cpu_ms" is the
// process's CPU time per iteration, all threads included.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QString>

#include <sys/resource.h>
#include <zip.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "preview/model_scene.h"
#include "preview/preview_content.h"
#include "platform/usd/usd_reader.h"
#include "platform/scene/gl/offscreen.h"

using namespace preview;

namespace {

std::string phobosPath() {
    const char* resources = std::getenv("AREOLUX_RESOURCES");
    return std::string(resources ? resources : AREOLUX_TEST_RESOURCE_DIR) + "/Phobos.usdz";
}

const std::vector<std::uint8_t>& phobosBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::ifstream in(phobosPath(), std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// The package's first file, read with libzip.
const std::string& phobosLayer() {
    static const std::string text = [] {
        const auto& bytes = phobosBytes();
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr);
        zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, nullptr) : nullptr;
        std::string out;
        zip_stat_t stat;
        if (archive && zip_stat_index(archive, 0, 0, &stat) == 0) {
            out.resize(stat.size);
            zip_file_t* file = zip_fopen_index(archive, 0, 0);
            zip_fread(file, out.data(), stat.size);
            zip_fclose(file);
        }
        if (archive) zip_discard(archive);
        return out;
    }();
    return text;
}

double processSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

void reportCpu(benchmark::State& state, double startSeconds) {
    state.counters["cpu_ms"] = benchmark::Counter((processSeconds() - startSeconds) * 1000 / double(state.iterations()));
}

// Before any OffscreenRenderer: its surface needs the application.
void guiApplication() {
    static int argc = 1;
    static char name[] = "preview_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

constexpr int kWidth = 1280, kHeight = 800;

void BM_ParsePhobosLayer(benchmark::State& state) {
    const std::string& text = phobosLayer();
    if (text.empty()) return state.SkipWithError("no Phobos.usdz");
    const double start = processSeconds();
    for (auto _ : state) {
        auto model = usd::parseUsdaLayer(text);
        if (!model.ok()) return state.SkipWithError(model.error.c_str());
        benchmark::DoNotOptimize(model.value->meshes.data());
    }
    reportCpu(state, start);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ParsePhobosLayer)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_ReadPhobosPackage(benchmark::State& state) {
    const auto& bytes = phobosBytes();
    if (bytes.empty()) return state.SkipWithError("no Phobos.usdz");
    const double start = processSeconds();
    for (auto _ : state) {
        auto package = usd::readUsdzPackage(bytes);
        if (!package.ok()) return state.SkipWithError(package.error.c_str());
        benchmark::DoNotOptimize(package.value->model.meshes.data());
    }
    reportCpu(state, start);
}
BENCHMARK(BM_ReadPhobosPackage)->Unit(benchmark::kMillisecond)->MinTime(2);

// The model read from its file and drawn once by `offscreen`: the file read and checked, the
// scene built, the model uploaded and the first frame drawn and finished. False on failure.
bool openPhobos(scene::OffscreenRenderer& offscreen, const QString& path, benchmark::State& state) {
    const PreviewContent content = loadPreviewContent(path);
    const auto* model = std::get_if<ModelContent>(&content.shown);
    if (!model) {
        state.SkipWithError("Phobos.usdz was refused");
        return false;
    }
    const ModelScene modelScene = buildModelScene(model->model, model->textures);
    applyPointOfView(modelScene, framingOrbit(modelScene), double(kWidth) / kHeight);
    offscreen.renderer().scene = modelScene.scene;
    offscreen.renderer().pointOfView = modelScene.camera;
    if (offscreen.renderFrame(kWidth, kHeight, 0)) return true;
    state.SkipWithError("no frame");
    return false;
}

bool initialize(scene::OffscreenRenderer& offscreen, benchmark::State& state) {
    std::string error;
    if (offscreen.initialize(&error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

// What opening the preview costs, with a new GL context and its shaders.
void BM_PhobosFileToFirstFrame(benchmark::State& state) {
    guiApplication();
    const QString path = QString::fromStdString(phobosPath());
    const double start = processSeconds();
    for (auto _ : state) {
        scene::OffscreenRenderer offscreen;
        if (!initialize(offscreen, state) || !openPhobos(offscreen, path, state)) return;
    }
    reportCpu(state, start);
}
BENCHMARK(BM_PhobosFileToFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(3);

// The same with a GL context that already exists (a second preview in the same process).
void BM_PhobosFileToFirstFrameWarmContext(benchmark::State& state) {
    guiApplication();
    scene::OffscreenRenderer offscreen;
    if (!initialize(offscreen, state)) return;
    const QString path = QString::fromStdString(phobosPath());
    const double start = processSeconds();
    for (auto _ : state)
        if (!openPhobos(offscreen, path, state)) return;
    reportCpu(state, start);
}
BENCHMARK(BM_PhobosFileToFirstFrameWarmContext)->Unit(benchmark::kMillisecond)->MinTime(3);

// The floor: one more frame of the model once everything is uploaded.
void BM_PhobosFrameUploaded(benchmark::State& state) {
    guiApplication();
    scene::OffscreenRenderer offscreen;
    if (!initialize(offscreen, state) || !openPhobos(offscreen, QString::fromStdString(phobosPath()), state)) return;
    const double start = processSeconds();
    for (auto _ : state)
        if (!offscreen.renderFrame(kWidth, kHeight, 0)) return state.SkipWithError("no frame");
    reportCpu(state, start);
}
BENCHMARK(BM_PhobosFrameUploaded)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
