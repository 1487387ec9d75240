#include "imaging/gpu/uq_mtl_utils.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <fmt/core.h>

#include "imaging/gpu/texture_transfer.h"
#include "imaging/gpu/uq_kernel_bindings.h"
#include "imaging/image_loading.h"
#include "imaging/image_rendering.h"

namespace imaging {
namespace {

using platform::compute::Binding;
using platform::compute::BindingKind;
using platform::compute::Buffer;
using platform::compute::Result;
using platform::compute::Status;

constexpr const char* kHistogramKernel = "uq_texture_histogram";
constexpr std::uint32_t kHistogramTileSide = 64;  // pixels per side of a group's tile, as in the kernel
constexpr std::size_t kBins = 256;

Result<std::vector<HistogramEntry>> countOnDevice(const std::shared_ptr<platform::compute::Image2D>& texture,
                                                  const UQMetalContext& context,
                                                  const std::shared_ptr<platform::compute::ComputePipeline>& pipeline) {
    const auto queue = context.commandQueue();
    if (!queue) return platform::compute::ComputeError::other("Histogram calculation", "no command queue");
    auto counts = Buffer::create(queue->device(), 3 * kBins * sizeof(std::uint32_t), VK_BUFFER_USAGE_STORAGE_BUFFER_BIT);
    if (!counts) return counts.error();
    auto commandBuffer = queue->commandBuffer();
    if (!commandBuffer) return commandBuffer.error();
    (*commandBuffer)->setLabel("Histogram calculation buffer");
    (*commandBuffer)->fillBuffer(*counts, 0);
    platform::compute::ComputeEncoder encoder = (*commandBuffer)->computeCommandEncoder();
    encoder.setComputePipelineState(pipeline);
    encoder.setTexture(texture, textureBinding(0));
    encoder.setBuffer(*counts, 0, bufferBinding(0));
    encoder.dispatchThreadgroups({(texture->width() + kHistogramTileSide - 1) / kHistogramTileSide,
                                  (texture->height() + kHistogramTileSide - 1) / kHistogramTileSide, 1},
                                 pipeline->threadsPerThreadgroup());
    encoder.endEncoding();
    if (Status committed = (*commandBuffer)->commit(); !committed) return committed.error();
    if (Status done = (*commandBuffer)->waitUntilCompleted(); !done) return done.error();

    std::uint32_t bins[3 * kBins];
    std::memcpy(bins, (*counts)->contents(), sizeof bins);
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
    if (const auto device = UQMetalContext::defaultContext()->device()) {
        const double side = device->info().maxImageDimension2D;
        gpuIn = gpuOut = {side, side};
    }
    std::fprintf(stderr, "input GPU texture max size w:%f  h:%f \n", gpuIn.width, gpuIn.height);
    std::fprintf(stderr, "input CPU texture max size w:%f  h:%f \n", cpuIn.width, cpuIn.height);
    std::fprintf(stderr, "output GPU texture- max size w:%f  h:%f \n", gpuOut.width, gpuOut.height);
    std::fprintf(stderr, "output CPU texture- max size w:%f  h:%f \n", cpuOut.width, cpuOut.height);
    maxImageSize_ = {std::min({gpuIn.width, gpuOut.width, 3900.0}), std::min({gpuIn.height, gpuOut.height, 3900.0})};
    const double raw = gpuIn.width > 8192 ? 3500 : 1800;
    maxImagRAWSize_ = {raw, raw};
}

const UQMTLUtils& UQMTLUtils::sharedInstance() {
    static const UQMTLUtils instance;
    return instance;
}

Float2x2 UQMTLUtils::scaleMatrixForTextureSize(Size textureSize, Size viewSize) {
    const float a = static_cast<float>(textureSize.width) / static_cast<float>(textureSize.height);
    const float b = static_cast<float>(viewSize.width) / static_cast<float>(viewSize.height);
    if (a >= b) return {{{1.0f, 0.0f}, {0.0f, b / a}}};
    return {{{a / b, 0.0f}, {0.0f, 1.0f}}};
}

std::optional<std::vector<HistogramEntry>> UQMTLUtils::histogramFromMTLTexture(
    const std::shared_ptr<platform::compute::Image2D>& texture, const UQMetalContext* context) {
    if (!texture) return std::nullopt;
    if (context && context->device() == texture->device()) {
        const std::vector<Binding> bindings{{textureBinding(0), BindingKind::sampledImage},
                                            {bufferBinding(0), BindingKind::storageBuffer}};
        const auto shaders = context->shaders();
        if (shaders && shaders->function(kHistogramKernel)) {
            auto pipeline = context->pipeline(shaders, kHistogramKernel, bindings);
            if (!pipeline) {
                fmt::print(stderr, "{}\n", pipeline.error().description());
                return std::nullopt;
            }
            auto entries = countOnDevice(texture, *context, *pipeline);
            if (!entries) {
                fmt::print(stderr, "{}\n", entries.error().description());
                return std::nullopt;
            }
            return std::move(*entries);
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
