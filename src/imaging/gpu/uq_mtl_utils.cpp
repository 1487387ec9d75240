/*
 * Holds image size limits, worked out once from the CPU and GPU rendering contexts and the default
 * device, and computes histograms of textures. A histogram is counted by the context's kernel or
 * its CPU count when the texture lives on the context's device. Otherwise the texture is read back
 * into a bitmap, wrapped as an image and handed to the image histogram.
 */
#include "imaging/gpu/uq_mtl_utils.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <fmt/core.h>

#include "imaging/gpu/texture_transfer.h"
#include "imaging/gpu/texture_histogram.h"
#include "imaging/image_loading.h"
#include "imaging/image_rendering.h"

namespace imaging {
namespace {

// The 255 reported entries: levels 1–255 (level 0 is not reported).
std::vector<HistogramEntry> entriesOf(const LevelCounts& bins) {
    // The counts are three consecutive 256-bin channels. Entry k takes bin k + 1 of each channel,
    // so entries[0] is bins[1], bins[257] and bins[513], and its fourth value is always 0.
    constexpr std::size_t kBins = 256;
    std::vector<HistogramEntry> entries(kBins - 1);
    for (std::size_t k = 0; k + 1 < kBins; ++k) {
        entries[k] = {static_cast<float>(bins[k + 1]), static_cast<float>(bins[kBins + k + 1]),
                      static_cast<float>(bins[2 * kBins + k + 1]), 0.0f};
    }
    return entries;
}

}  // namespace

UQMTLUtils::UQMTLUtils() {
    const ImageContext& cpu = expanded::ciSoftwareRendererContext();
    const Size cpuIn = cpu.maximumInputImageSize(), cpuOut = cpu.maximumOutputImageSize();
    Size gpuIn = expanded::ciContext().maximumInputImageSize(), gpuOut = expanded::ciContext().maximumOutputImageSize();
    // With a device on the default context, its maximum 2D image side replaces both GPU limits.
    if (const auto device = UQMetalContext::defaultContext()->device()) {
        const double side = device->info().maxImageDimension2D;
        gpuIn = gpuOut = {side, side};
    }
    std::fprintf(stderr, "input GPU texture max size w:%f  h:%f \n", gpuIn.width, gpuIn.height);
    std::fprintf(stderr, "input CPU texture max size w:%f  h:%f \n", cpuIn.width, cpuIn.height);
    std::fprintf(stderr, "output GPU texture- max size w:%f  h:%f \n", gpuOut.width, gpuOut.height);
    std::fprintf(stderr, "output CPU texture- max size w:%f  h:%f \n", cpuOut.width, cpuOut.height);
    // Each side is capped at 3900, so a device limit of 16384 gives 3900 × 3900.
    maxImageSize_ = {std::min({gpuIn.width, gpuOut.width, 3900.0}), std::min({gpuIn.height, gpuOut.height, 3900.0})};
    // The RAW limit is 3500 per side when the GPU input width exceeds 8192, and 1800 otherwise.
    const double raw = gpuIn.width > 8192 ? 3500 : 1800;
    maxImagRAWSize_ = {raw, raw};
}

const UQMTLUtils& UQMTLUtils::sharedInstance() {
    static const UQMTLUtils instance;
    return instance;
}

Float2x2 UQMTLUtils::scaleMatrixForTextureSize(Size textureSize, Size viewSize) {
    // Compares aspect ratios. A 1920×1080 texture (a ≈ 1.78) in a 1000×1000 view (b = 1) has a ≥
    // b, so y is scaled by b / a ≈ 0.5625 and x is left at 1.
    const float a = static_cast<float>(textureSize.width) / static_cast<float>(textureSize.height);
    const float b = static_cast<float>(viewSize.width) / static_cast<float>(viewSize.height);
    if (a >= b) return {{{1.0f, 0.0f}, {0.0f, b / a}}};
    return {{{a / b, 0.0f}, {0.0f, 1.0f}}};
}

std::optional<std::vector<HistogramEntry>> UQMTLUtils::histogramFromMTLTexture(
    const std::shared_ptr<platform::compute::Image2D>& texture, const UQMetalContext* context) {
    if (!texture) return std::nullopt;
    // The device pointers must be identical; a texture on any other device goes to the read-back
    // path.
    if (context && context->device() == texture->device()) {
        const auto shaders = context->shaders();
        // The histogram function must exist in the shaders library even when the CPU count is the
        // one chosen.
        if (shaders && shaders->function(kHistogramKernelName)) {
            // The CPU count reads the kit's two formats; any other texture goes to the kernel.
            const bool kitFormat =
                texture->format() == VK_FORMAT_R8G8B8A8_UNORM || texture->format() == VK_FORMAT_B8G8R8A8_UNORM;
            auto counts = [&]() -> platform::compute::Result<LevelCounts> {
                if (context->histogramMethod() == HistogramMethod::cpuCount && kitFormat) {
                    return countLevelsOnCpu(texture, *context);
                }
                auto pipeline = context->pipeline(shaders, kHistogramKernelName, histogramKernelBindings());
                if (!pipeline) return pipeline.error();
                return countLevelsWithKernel(texture, *context, *pipeline);
            }();
            // A counting error is logged and gives no histogram; it does not fall back to the
            // read-back path.
            if (!counts) {
                fmt::print(stderr, "{}\n", counts.error().description());
                return std::nullopt;
            }
            return entriesOf(*counts);
        }
    }
    // The texture as an image: read back through a queue of its own device.
    const platform::compute::CommandQueue queue(texture->device());
    auto bitmap = bitmapFromTexture(queue, texture);
    if (!bitmap) {
        fmt::print(stderr, "{}\n", bitmap.error().description());
        return std::nullopt;
    }
    return histogramFromAreaCIImage(imageFromBitmap(*bitmap));
}

std::optional<std::vector<HistogramEntry>> UQMTLUtils::histogramFromAreaCIImage(const std::optional<Image>& image) {
    if (!image) return std::nullopt;
    return imaging::histogramFromAreaCIImage(*image);
}

}  // namespace imaging
