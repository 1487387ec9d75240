#pragma once
// The frame benchmarks' shared reckoning: process CPU (llvmpipe's threads included; on a shared
// machine the wall time of a frame mostly measures the other processes) and the figures of three
// frames drawn in turn, compared with the first (the bare planet, the floor).

#include <sys/resource.h>

#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

inline double processSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// The middle of the values (the upper one of an even count), 0 for none.
inline double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Counters: each frame's median process CPU in ms (bare, globe, labels), the globe's and the
// labelled globe's as multiples of the bare planet's, and each frame's draw calls.
inline void reportFrameRatios(benchmark::State& state, std::vector<double> (&cpuMs)[3], const int (&drawCalls)[3])
{
    double middle[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (cpuMs[i].empty()) return;
        middle[i] = median(cpuMs[i]);
    }
    state.counters["bareCpuMs"] = middle[0];
    state.counters["globeCpuMs"] = middle[1];
    state.counters["labelsCpuMs"] = middle[2];
    state.counters["globeRatio"] = middle[1] / middle[0];
    state.counters["labelsRatio"] = middle[2] / middle[0];
    state.counters["bareDraws"] = drawCalls[0];
    state.counters["globeDraws"] = drawCalls[1];
    state.counters["labelsDraws"] = drawCalls[2];
}

}  // namespace bench
