// The profile of a 5,000 km path with all four layers (goal: under 2 ms, so that a dragged point
// re-profiles well within a frame). In the same run, the floor (the same number of readout
// samples at points already known, no geodesic) and the measures alone (lengths, azimuths and
// the area of the closed path, which the profile needs anyway). The counters give the samples.

#include <benchmark/benchmark.h>

#include <string>
#include <variant>
#include <vector>

#include "globe/surface_readout.h"
#include "shipped_path.h"
#include "measure/mars_geodesic.h"
#include "measure/path_profile.h"

namespace {

using bench::shippedReadout;
const std::vector<measure::SurfacePoint>& PATH = bench::MEASURED_PATH;

void BM_ProfileAlong5000Km(benchmark::State& state) {
    const globe::SurfaceReadout* readout = shippedReadout();
    if (!readout) return state.SkipWithError("no surface_grids.bin");
    std::size_t samples = 0;
    for (auto _ : state) {
        const measure::PathProfile profile = measure::profileAlongPath(PATH, false, *readout);
        samples = profile.samples.size();
        benchmark::DoNotOptimize(profile.summaries);
    }
    state.counters["samples"] = double(samples);
    state.counters["km"] = measure::measurePath(PATH, false).totalKm;
}
BENCHMARK(BM_ProfileAlong5000Km)->Unit(benchmark::kMicrosecond);

// The floor: reading the four grids at as many points, with the points given.
void BM_ReadoutFloor(benchmark::State& state) {
    const globe::SurfaceReadout* readout = shippedReadout();
    if (!readout) return state.SkipWithError("no surface_grids.bin");
    const measure::PathProfile profile = measure::profileAlongPath(PATH, false, *readout);
    for (auto _ : state) {
        double sum = 0;
        for (const measure::ProfileSample& s : profile.samples) sum += readout->sample(s.latitude, s.eastLongitude)->elevationM;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["samples"] = double(profile.samples.size());
}
BENCHMARK(BM_ReadoutFloor)->Unit(benchmark::kMicrosecond);

void BM_MeasureClosedPath(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(measure::measurePath(PATH, true));
}
BENCHMARK(BM_MeasureClosedPath)->Unit(benchmark::kMicrosecond);

}  // namespace
