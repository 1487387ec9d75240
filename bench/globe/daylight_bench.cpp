// What daylight adds to the globe: a frame of the shipped globe spinning at 1280×800 with
// daylight off (the floor) and on, drawn in turn frame by frame so that other processes' load
// falls on both alike; and the per-minute step (the Sun's position from the instant, set on the
// planet's material).

#include <QGuiApplication>

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/frame_ratios.h"
#include "bench/globe/frames_in_turn.h"
#include "catalogue/mars_data_manager.h"
#include "globe/scene_coordinator.h"
#include "marstime/mars_time_conversion.h"
#include "marstime/sun_position.h"
#include "platform/scene/gl/offscreen.h"

namespace {

// Counters: the median process CPU of a frame without and with daylight (ms), their ratio, and
// the draw calls of each.
void BM_DaylightFramesSideBySide(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "daylight_bench";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);

    std::unique_ptr<globe::SceneCoordinator> coordinators[2];
    for (auto& c : coordinators) {
        c = std::make_unique<globe::SceneCoordinator>(MarsDataManager::shared());
        c->scene()->removeAllParticleSystems();
        c->setRenderingEnabled(true);
    }
    const double instant = 1765689000;  // 2025-12-14
    const marstime::SunPosition sun = marstime::sunPosition(marstime::MarsTimeConversion::getMarsTime(instant, 0));
    coordinators[1]->scene()->showDaylight(sun.declination, sun.subsolarLongitudeWest);

    scene::OffscreenRenderer offscreen;
    std::string error;
    if (!offscreen.initialize(&error)) {
        state.SkipWithError(("no OpenGL 3.3: " + error).c_str());
        return;
    }
    std::vector<double> cpuMs[2];
    int drawCalls[2] = {};
    bench::drawFramesInTurn(state, offscreen, coordinators, 0.3f, cpuMs, drawCalls);
    const double off = bench::median(cpuMs[0]), on = bench::median(cpuMs[1]);
    state.counters["offCpuMs"] = off;
    state.counters["daylightCpuMs"] = on;
    state.counters["daylightRatio"] = off > 0 ? on / off : 0;
    state.counters["offDraws"] = drawCalls[0];
    state.counters["daylightDraws"] = drawCalls[1];
}
BENCHMARK(BM_DaylightFramesSideBySide)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The step each minute: Mars time and the Sun's position of the new instant, written to the
// planet's material.
void BM_DaylightMinuteStep(benchmark::State& state)
{
    globe::SceneCoordinator coordinator(MarsDataManager::shared());
    double instant = 1765689000;
    for (auto _ : state) {
        instant += 60;
        const marstime::SunPosition sun =
            marstime::sunPosition(marstime::MarsTimeConversion::getMarsTime(instant, 0));
        coordinator.scene()->showDaylight(sun.declination, sun.subsolarLongitudeWest);
    }
}
BENCHMARK(BM_DaylightMinuteStep)->Unit(benchmark::kMicrosecond);

}  // namespace
