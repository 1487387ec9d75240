#pragma once
// The side-by-side frame benchmarks' shared loop: several globes drawn by one offscreen renderer
// in turn, frame by frame, so that the load of other processes falls on all of them alike.

#include <cstddef>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/frame_ratios.h"
#include "globe/scene_coordinator.h"
#include "platform/scene/gl/offscreen.h"

namespace bench {

// Draws one untimed frame of each globe first (uploads and shader compiles), then, while `state`
// runs, one 1280×800 frame of each in turn, every globe's camera turning at `vTheta`. Records
// each timed frame's process CPU in ms and its draw calls; `afterFrame(i)` runs after globe i's
// timed frame. Leaves the renderer without a delegate.
template <std::size_t N, class AfterFrame>
void drawFramesInTurn(benchmark::State& state, scene::OffscreenRenderer& offscreen,
                      std::unique_ptr<globe::SceneCoordinator> (&globes)[N], float vTheta,
                      std::vector<double> (&cpuMs)[N], int (&drawCalls)[N], AfterFrame afterFrame)
{
    scene::GLRenderer& gl = offscreen.renderer();
    double time[N] = {};
    auto frame = [&](std::size_t i) {
        gl.scene = globes[i]->scene();
        gl.pointOfView = globes[i]->scene()->cameraNode;
        gl.delegate = globes[i].get();
        globes[i]->editCameraParameters([&](globe::SceneCameraParameters& c) { c.vTheta = vTheta; });
        offscreen.renderFrame(1280, 800, time[i] += 1.0 / 60);
    };
    for (std::size_t i = 0; i < N; ++i) frame(i);
    for (auto _ : state) {
        for (std::size_t i = 0; i < N; ++i) {
            const double cpu0 = processSeconds();
            frame(i);
            cpuMs[i].push_back((processSeconds() - cpu0) * 1000);
            drawCalls[i] = gl.lastFrameStatistics().drawCalls;
            afterFrame(i);
        }
    }
    gl.delegate = nullptr;
}

template <std::size_t N>
void drawFramesInTurn(benchmark::State& state, scene::OffscreenRenderer& offscreen,
                      std::unique_ptr<globe::SceneCoordinator> (&globes)[N], float vTheta,
                      std::vector<double> (&cpuMs)[N], int (&drawCalls)[N])
{
    drawFramesInTurn(state, offscreen, globes, vTheta, cpuMs, drawCalls, [](std::size_t) {});
}

}  // namespace bench
