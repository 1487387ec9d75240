/*
 * Times the Mars time conversion at Curiosity's west longitude and three rover sol labels. Each
 * iteration converts a date one minute after the last, counted from START. One template serves all
 * three labels, and Name gives each its own report name.
 */
#include "marstime/mars_time_conversion.h"
#include "marstime/rover_labels.h"

#include <benchmark/benchmark.h>

namespace {

using marstime::MarsTimeConversion;

// Successive minutes from 2024-01-01, as a widget timeline asks for them.
constexpr double START = 1704067200.0;

void BM_getMarsTime(benchmark::State& state) {
    double date = START;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            MarsTimeConversion::getMarsTime(date, MarsTimeConversion::CURIOSITY_WEST_LONGITUDE));
        // Each call gets a new date, not a repeated one.
        date += 60;
    }
}
BENCHMARK(BM_getMarsTime);

// The label function is a template argument, so each instantiation is a separate benchmark that
// calls it directly.
template <marstime::SolLabel (*label)(double)>
void BM_label(benchmark::State& state) {
    double date = START;
    for (auto _ : state) {
        benchmark::DoNotOptimize(label(date));
        date += 60;
    }
}
BENCHMARK(BM_label<marstime::opportunityLabel>)->Name("BM_opportunityLabel");
BENCHMARK(BM_label<marstime::curiosityLabel>)->Name("BM_curiosityLabel");
BENCHMARK(BM_label<marstime::perseveranceLabel>)->Name("BM_perseveranceLabel");

}  // namespace
