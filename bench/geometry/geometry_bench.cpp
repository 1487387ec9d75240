// Building and exporting the meshes the globe makes, against a memcpy of the same bytes (the
// floor: every build writes and every export copies at least that much).
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "geometry/uq3d_cone_segment.h"
#include "geometry/uq3d_disc.h"
#include "geometry/uq3d_log.h"
#include "geometry/uq3d_sphere.h"

namespace {

// The kit logs two lines per build and two per release (no buffer factory is installed); the
// system log is not what is measured here.
struct QuietLog {
    QuietLog() { UQ3DSetLogSink([](int, std::string_view) {}); }
    ~QuietLog() { UQ3DSetLogSink({}); }
};

using Make = std::function<std::shared_ptr<UQ3DPrimitive>()>;

std::shared_ptr<UQ3DPrimitive> planet() { return UQ3DSphere::meshWithGeometry(8, 100, 100); }
std::shared_ptr<UQ3DPrimitive> landmarkDisc() { return UQ3DDisc::meshWithGeometry(0.01f, 0.05f, 0.05f, 24, 24, false); }
std::shared_ptr<UQ3DPrimitive> labelSegment() {
    return UQ3DConeSegment::meshWithGeometry(0.7f, 7.9f, 8.0f, 128, 2, true);
}

void build(benchmark::State& state, Make make) {
    QuietLog quiet;
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto mesh = make();
        bytes = mesh->vertexDataSize() + mesh->indexDataSize();
        benchmark::DoNotOptimize(mesh->vertexData());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
}

void exportGeometry(benchmark::State& state, Make make) {
    QuietLog quiet;
    auto mesh = make();
    for (auto _ : state) {
        auto geometry = mesh->geometry();
        benchmark::DoNotOptimize(geometry.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (mesh->vertexDataSize() + mesh->indexDataSize())));
}

// The renderer's own share of an export: constructing scene::Geometry (it derives bounds, a
// bounding sphere and a triangle hierarchy) from sources already copied out of the mesh.
void sceneGeometryConstruction(benchmark::State& state, Make make) {
    QuietLog quiet;
    auto mesh = make();
    const auto exported = mesh->geometry();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<scene::GeometrySource> sources = exported->sources();
        scene::GeometryElement element = exported->element();
        state.ResumeTiming();
        scene::Geometry geometry(std::move(sources), std::move(element));
        benchmark::DoNotOptimize(&geometry);
    }
}

// The floor: one memcpy of the mesh's vertex and index bytes into fresh memory.
void memcpyFloor(benchmark::State& state, Make make) {
    QuietLog quiet;
    auto mesh = make();
    const std::size_t bytes = mesh->vertexDataSize() + mesh->indexDataSize();
    std::vector<std::uint8_t> source(bytes, 1);
    for (auto _ : state) {
        std::unique_ptr<std::uint8_t[]> target(new std::uint8_t[bytes]);
        std::memcpy(target.get(), source.data(), bytes);
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

}  // namespace

BENCHMARK_CAPTURE(build, sphere_8_100_100, planet)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(exportGeometry, sphere_8_100_100, planet)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(sceneGeometryConstruction, sphere_8_100_100, planet)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(memcpyFloor, sphere_8_100_100, planet)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(build, disc_landmark, landmarkDisc)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(exportGeometry, disc_landmark, landmarkDisc)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(memcpyFloor, disc_landmark, landmarkDisc)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(build, conesegment_128, labelSegment)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(exportGeometry, conesegment_128, labelSegment)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(memcpyFloor, conesegment_128, labelSegment)->Unit(benchmark::kMicrosecond);
