// The GPU kit on the machine's Vulkan device (lavapipe where there is no GPU), each next to a
// plain single-threaded CPU peer in the same run:
//   - the waveform scope of a 4096 × 2048 picture end to end (open the JPEG, fit into
//     512 × 512, both passes, read back) against the same fit followed by the two passes on the
//     CPU; and the same scope of the picture already decoded in memory, which the image kit
//     fits with a full Lanczos resize instead of decoding at a reduced size;
//   - the two passes alone on an already fitted 512 × 256 picture, GPU against CPU;
//   - the texture histogram of a 4096 × 2048 texture (the context's chosen way, and the kernel
//     whatever the choice) against a CPU count of its bitmap.
// The picture is the shaded-relief map of Mars. Times are wall-clock; the CPU column is the
// whole process's CPU time (all threads: libvips' and the Vulkan driver's workers included).
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <optional>

#include "imaging/gpu/texture_histogram.h"
#include "imaging/gpu/texture_transfer.h"
#include "imaging/gpu/uq_metal_context.h"
#include "imaging/gpu/uq_mtl_utils.h"
#include "imaging/gpu/uq_waveform_scope_filter.h"
#include "imaging/gpu/uq_waveform_scope_kernel.h"
#include "imaging/image_context.h"
#include "imaging/image_loading.h"
#include "scope_reference.h"

namespace {

using namespace imaging;

const std::filesystem::path marsFile = std::filesystem::path(AREOLUX_TEST_RESOURCE_DIR) / "maps" / "shaded_relief.jpg";

const Bitmap& mars() {
    static const Bitmap pixels = [] {
        const auto bitmap = sharedImageContext().render(loadImageFile(marsFile).image);
        return bitmap ? *bitmap : Bitmap();
    }();
    return pixels;
}

const Image& marsImage() {
    static const Image image = imageFromBitmap(mars());
    return image;
}

bool ready(benchmark::State& state) {
    if (mars().width() != 4096 || mars().height() != 2048) {
        state.SkipWithError("the shaded-relief map is missing from the resources");
        return false;
    }
    if (!UQMetalContext::defaultContext()->device()) {
        state.SkipWithError("no Vulkan device");
        return false;
    }
    return true;
}

void BM_WaveformScopeGpu4096x2048(benchmark::State& state) {
    if (!ready(state)) return;
    UQWaveformScopeFilter::scope(marsImage(), 0, nullptr);  // compiles the kernels before timing
    for (auto _ : state) {
        std::string error;
        auto scope = UQWaveformScopeFilter::scope(loadImageFile(marsFile).image, 0, &error);
        if (!scope) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(scope);
    }
}
BENCHMARK(BM_WaveformScopeGpu4096x2048)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The peer: the same opening and fit, then the two passes single-threaded on the CPU.
void BM_WaveformScopeCpu4096x2048(benchmark::State& state) {
    if (!ready(state)) return;
    for (auto _ : state) {
        const auto fitted = sharedImageContext().render(UQWaveformScopeFilter::fittedForScope(loadImageFile(marsFile).image));
        const Bitmap scope = scope_reference::draw(scope_reference::countLevels(*fitted), 0);
        benchmark::DoNotOptimize(imageFromBitmap(scope));
    }
}
BENCHMARK(BM_WaveformScopeCpu4096x2048)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_WaveformScopeGpu4096x2048InMemory(benchmark::State& state) {
    if (!ready(state)) return;
    for (auto _ : state) {
        std::string error;
        auto scope = UQWaveformScopeFilter::scope(marsImage(), 0, &error);
        if (!scope) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(scope);
    }
}
BENCHMARK(BM_WaveformScopeGpu4096x2048InMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The same, the picture's opaque alpha not known to be opaque: the fit resamples premultiplied
// floats, as every in-memory fit did before opaque bitmaps were marked.
void BM_WaveformScopeGpu4096x2048InMemoryFloatFit(benchmark::State& state) {
    if (!ready(state)) return;
    const Image unmarked(marsImage().pixels());
    for (auto _ : state) {
        std::string error;
        auto scope = UQWaveformScopeFilter::scope(unmarked, 0, &error);
        if (!scope) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(scope);
    }
}
BENCHMARK(BM_WaveformScopeGpu4096x2048InMemoryFloatFit)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

const Bitmap& fittedMars() {
    static const Bitmap fitted = [] {
        const auto bitmap = sharedImageContext().render(UQWaveformScopeFilter::fittedForScope(marsImage()));
        return bitmap ? *bitmap : Bitmap();
    }();
    return fitted;
}

void BM_ScopePassesGpu512x256(benchmark::State& state) {
    if (!ready(state)) return;
    const Image fitted = imageFromBitmap(fittedMars());
    for (auto _ : state) {
        std::string error;
        auto scope = UQWaveformScopeKernel::applyWithExtent(fitted.extent(), {fitted}, {{"scopeType", 0}}, &error);
        if (!scope) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(scope);
    }
}
BENCHMARK(BM_ScopePassesGpu512x256)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_ScopePassesCpu512x256(benchmark::State& state) {
    if (!ready(state)) return;
    for (auto _ : state) {
        const Bitmap scope = scope_reference::draw(scope_reference::countLevels(fittedMars()), 0);
        benchmark::DoNotOptimize(imageFromBitmap(scope));
    }
}
BENCHMARK(BM_ScopePassesCpu512x256)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The texture histogram the context's way (on a CPU device the way measured quicker when the
// context was made), and by the kernel whatever the context chose: the figure before the choice.
void textureHistogram(benchmark::State& state, std::optional<HistogramMethod> forced) {
    if (!ready(state)) return;
    const auto context = UQMetalContext::defaultContext();
    auto texture = textureFromBitmap(*context->commandQueue(), mars(), PixelFormat::rgba8Unorm, textureUsageShaderRead);
    if (!texture) return state.SkipWithError(texture.error().description().c_str());
    const HistogramMethod chosen = context->histogramMethod();
    state.SetLabel(chosen == HistogramMethod::kernel ? "chosen: kernel" : "chosen: CPU count");
    if (forced) context->setHistogramMethod(*forced);
    UQMTLUtils::histogramFromMTLTexture(*texture, context.get());  // compiles the kernel before timing
    for (auto _ : state) {
        auto histogram = UQMTLUtils::histogramFromMTLTexture(*texture, context.get());
        if (!histogram) state.SkipWithError("histogram failed");
        benchmark::DoNotOptimize(histogram);
    }
    context->setHistogramMethod(chosen);
}

void BM_TextureHistogramGpu4096x2048(benchmark::State& state) { textureHistogram(state, std::nullopt); }
BENCHMARK(BM_TextureHistogramGpu4096x2048)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_TextureHistogramKernel4096x2048(benchmark::State& state) { textureHistogram(state, HistogramMethod::kernel); }
BENCHMARK(BM_TextureHistogramKernel4096x2048)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The peer: a plain single-threaded count of the same pixels.
void BM_HistogramCpuCount4096x2048(benchmark::State& state) {
    if (!ready(state)) return;
    const Bitmap& pixels = mars();
    for (auto _ : state) {
        std::array<std::array<std::uint32_t, 256>, 3> counts{};
        const std::uint8_t* p = pixels.data();
        for (std::size_t i = 0; i < pixels.byteCount(); i += 4) {
            ++counts[0][p[i]];
            ++counts[1][p[i + 1]];
            ++counts[2][p[i + 2]];
        }
        benchmark::DoNotOptimize(counts);
    }
}
BENCHMARK(BM_HistogramCpuCount4096x2048)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The kit's CPU count alone on the same pixels, without reading a texture back.
void BM_HistogramKitCount4096x2048(benchmark::State& state) {
    if (!ready(state)) return;
    const Bitmap& pixels = mars();
    for (auto _ : state) {
        LevelCounts counts{};
        countLevels(pixels.data(), std::size_t(pixels.width()) * pixels.height(), false, counts);
        benchmark::DoNotOptimize(counts);
    }
}
BENCHMARK(BM_HistogramKitCount4096x2048)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
