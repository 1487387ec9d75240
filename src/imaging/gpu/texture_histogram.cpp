#include "imaging/gpu/texture_histogram.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include <fmt/core.h>

#include "imaging/gpu/texture_transfer.h"
#include "imaging/gpu/uq_kernel_bindings.h"
#include "imaging/gpu/uq_metal_context.h"

namespace imaging {
namespace {

using platform::compute::Buffer;
using platform::compute::ComputeError;
using platform::compute::Image2D;
using platform::compute::Result;
using platform::compute::Status;

constexpr std::size_t kBins = 256;

// The kernel gives each work group an equal tile (see its source): at most this many pixels wide
// and high (at most 8 × 65535 pixels), a multiple of its 8 invocations wide. Large enough that a
// group's fixed cost (clearing and adding up its 8 histograms) is a few per cent of its
// counting; small enough that a 4096 × 2048 texture still gives 128 tiles to share among a
// driver's threads.
constexpr std::uint32_t kHistogramTileWidth = 1024;
constexpr std::uint32_t kHistogramTileHeight = 64;

// The probe counted each way when choosing: big enough that a count takes a millisecond or so,
// small enough that making a context stays quick.
constexpr int kProbeWidth = 1024, kProbeHeight = 512;
constexpr int kProbeRounds = 3;

// The rows read back at a time by the CPU count: about what a core's second-level cache holds.
constexpr std::uint64_t kReadbackBandBytes = 1 << 20;

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Timing {
    double wallMs = 1e300, cpuMs = 1e300;
};

// The best wall-clock and CPU time of a few rounds of `count`; none when a round fails.
template <typename Count>
std::optional<Timing> timed(Count count) {
    Timing best;
    for (int round = 0; round < kProbeRounds; ++round) {
        const auto wall = std::chrono::steady_clock::now();
        const double cpu = processCpuMs();
        if (!count()) return std::nullopt;
        best.cpuMs = std::min(best.cpuMs, processCpuMs() - cpu);
        best.wallMs =
            std::min(best.wallMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count());
    }
    return best;
}

}  // namespace

LevelCounter::LevelCounter() : pairs_(4 * 65536) {}

void LevelCounter::add(const std::uint8_t* pixels, std::size_t pixelCount) {
    std::uint32_t* evenPairs = pairs_.data();
    std::uint32_t* oddPairs = evenPairs + 65536;
    std::uint32_t* thirdsFirst = oddPairs + 65536;
    std::uint32_t* thirdsSecond = thirdsFirst + 65536;
    std::size_t i = 0;
    for (; i + 4 <= pixelCount; i += 4, pixels += 16) {
        std::uint64_t a, b;  // pixels 0 and 1, 2 and 3 (little-endian: pixel 0 in the low half)
        std::memcpy(&a, pixels, 8);
        std::memcpy(&b, pixels + 8, 8);
        ++evenPairs[a & 0xffff], ++oddPairs[(a >> 32) & 0xffff];
        ++thirdsFirst[((a >> 16) & 0xff) | ((a >> 40) & 0xff00)];
        ++evenPairs[b & 0xffff], ++oddPairs[(b >> 32) & 0xffff];
        ++thirdsSecond[((b >> 16) & 0xff) | ((b >> 40) & 0xff00)];
    }
    for (; i < pixelCount; ++i, pixels += 4) ++evenPairs[pixels[0] | pixels[1] << 8], ++thirdsAlone_[pixels[2]];
}

void LevelCounter::addTo(LevelCounts& counts, bool bgra) const {
    // Byte 0 is blue in a BGRA texture: its counts go to the blue run.
    std::uint32_t* first = counts.data() + (bgra ? 2 * kBins : 0);
    std::uint32_t* second = counts.data() + kBins;
    std::uint32_t* third = counts.data() + (bgra ? 0 : 2 * kBins);
    const std::uint32_t* evenPairs = pairs_.data();
    const std::uint32_t* oddPairs = evenPairs + 65536;
    const std::uint32_t* thirdsFirst = oddPairs + 65536;
    const std::uint32_t* thirdsSecond = thirdsFirst + 65536;
    for (std::size_t high = 0; high < kBins; ++high) {
        std::uint32_t secondRow = 0, thirdRow = 0;
        for (std::size_t low = 0; low < kBins; ++low) {
            const std::size_t pair = high << 8 | low;
            const std::uint32_t n = evenPairs[pair] + oddPairs[pair];
            first[low] += n;
            secondRow += n;
            const std::uint32_t m = thirdsFirst[pair] + thirdsSecond[pair];
            third[low] += m;
            thirdRow += m;
        }
        second[high] += secondRow;
        third[high] += thirdRow + thirdsAlone_[high];
    }
}

void countLevels(const std::uint8_t* pixels, std::size_t pixelCount, bool bgra, LevelCounts& counts) {
    LevelCounter counter;
    counter.add(pixels, pixelCount);
    counter.addTo(counts, bgra);
}

Result<LevelCounts> countLevelsWithKernel(const std::shared_ptr<Image2D>& texture, const UQMetalContext& context,
                                          const std::shared_ptr<platform::compute::ComputePipeline>& pipeline) {
    const auto queue = context.commandQueue();
    if (!queue) return ComputeError::other("Histogram calculation", "no command queue");
    auto counts = Buffer::create(queue->device(), sizeof(LevelCounts), VK_BUFFER_USAGE_STORAGE_BUFFER_BIT);
    if (!counts) return counts.error();
    auto commandBuffer = queue->commandBuffer();
    if (!commandBuffer) return commandBuffer.error();
    (*commandBuffer)->setLabel("Histogram calculation buffer");
    (*commandBuffer)->fillBuffer(*counts, 0);
    platform::compute::ComputeEncoder encoder = (*commandBuffer)->computeCommandEncoder();
    encoder.setComputePipelineState(pipeline);
    encoder.setTexture(texture, textureBinding(0));
    encoder.setBuffer(*counts, 0, bufferBinding(0));
    encoder.dispatchThreadgroups({(texture->width() + kHistogramTileWidth - 1) / kHistogramTileWidth,
                                  (texture->height() + kHistogramTileHeight - 1) / kHistogramTileHeight, 1},
                                 pipeline->threadsPerThreadgroup());
    encoder.endEncoding();
    if (Status committed = (*commandBuffer)->commit(); !committed) return committed.error();
    if (Status done = (*commandBuffer)->waitUntilCompleted(); !done) return done.error();
    LevelCounts bins;
    std::memcpy(bins.data(), (*counts)->contents(), sizeof bins);
    return bins;
}

Result<LevelCounts> countLevelsOnCpu(const std::shared_ptr<Image2D>& texture, const UQMetalContext& context) {
    const auto queue = context.commandQueue();
    if (!queue) return ComputeError::other("Histogram calculation", "no command queue");
    if (texture->format() != VK_FORMAT_R8G8B8A8_UNORM && texture->format() != VK_FORMAT_B8G8R8A8_UNORM) {
        return ComputeError::other("Histogram calculation", "the texture is not in an 8-bit RGBA or BGRA format");
    }
    // Read back in bands of rows, each counted while the device copies the next into the other
    // of two staging buffers: a band is counted from the cache it was just copied into, and the
    // whole texture never needs a copy of its size.
    const std::uint32_t width = texture->width(), height = texture->height();
    const std::uint32_t bandRows = std::clamp<std::uint32_t>(kReadbackBandBytes / (std::uint64_t{width} * 4), 1, height);
    std::shared_ptr<Buffer> staging[2];
    for (auto& buffer : staging) {
        auto made = context.scratchBuffer(std::uint64_t{width} * bandRows * 4);
        if (!made) return made.error();
        buffer = std::move(*made);
    }
    struct Band {
        std::unique_ptr<platform::compute::CommandBuffer> commands;
        std::uint32_t rows = 0;
    };
    auto copyBand = [&](std::uint32_t firstRow, const std::shared_ptr<Buffer>& into) -> Result<Band> {
        auto commandBuffer = queue->commandBuffer();
        if (!commandBuffer) return commandBuffer.error();
        (*commandBuffer)->setLabel("Histogram calculation buffer");
        const std::uint32_t rows = std::min(bandRows, height - firstRow);
        (*commandBuffer)->copyImageRowsToBuffer(texture, firstRow, rows, into);
        if (Status committed = (*commandBuffer)->commit(); !committed) return committed.error();
        return Band{std::move(*commandBuffer), rows};
    };
    const bool bgra = texture->format() == VK_FORMAT_B8G8R8A8_UNORM;
    LevelCounter counter;
    Result<Band> pending = copyBand(0, staging[0]);
    for (std::uint32_t row = 0, band = 0; row < height; ++band) {
        if (!pending) return pending.error();
        Band current = std::move(*pending);
        const std::uint32_t next = row + current.rows;
        if (next < height) pending = copyBand(next, staging[(band + 1) % 2]);
        // (A band still in flight on an early return is waited for by its command buffer.)
        if (Status done = current.commands->waitUntilCompleted(); !done) return done.error();
        counter.add(static_cast<const std::uint8_t*>(staging[band % 2]->contents()), std::size_t{width} * current.rows);
        row = next;
    }
    for (auto& buffer : staging) context.handBackScratchBuffer(std::move(buffer));
    LevelCounts bins{};
    counter.addTo(bins, bgra);
    return bins;
}

std::string HistogramChoice::describe(const std::string& deviceName) const {
    const char* how = method == HistogramMethod::kernel ? "the kernel uq_texture_histogram" : "the kit's CPU count";
    if (!measured) return fmt::format("GPU kit: texture histograms on {} by {}", deviceName, how);
    return fmt::format(
        "GPU kit: texture histograms on {} (a CPU device) by {}; measured on {} × {}: kernel {:.2f} ms wall / {:.2f} ms "
        "CPU, CPU count {:.2f} ms wall / {:.2f} ms CPU",
        deviceName, how, probeWidth, probeHeight, kernelWallMs, kernelCpuMs, cpuCountWallMs, cpuCountCpuMs);
}

std::vector<platform::compute::Binding> histogramKernelBindings() {
    return {{textureBinding(0), platform::compute::BindingKind::sampledImage},
            {bufferBinding(0), platform::compute::BindingKind::storageBuffer}};
}

HistogramChoice chooseHistogramMethod(const UQMetalContext& context) {
    HistogramChoice choice;
    const auto device = context.device();
    const auto queue = context.commandQueue();
    const auto shaders = context.shaders();
    if (!device || !queue || !shaders || !shaders->function(kHistogramKernelName) ||
        device->info().kind != platform::compute::DeviceKind::cpu) {
        return choice;
    }
    auto made = context.pipeline(shaders, kHistogramKernelName, histogramKernelBindings());
    if (!made) return choice;  // said when a histogram asks for it
    const std::shared_ptr<platform::compute::ComputePipeline>& pipeline = *made;

    // Smooth gradients with runs of one level, like the maps and photographs the kit counts.
    std::vector<std::uint8_t> pixels(std::size_t{kProbeWidth} * kProbeHeight * 4);
    for (int y = 0; y < kProbeHeight; ++y) {
        for (int x = 0; x < kProbeWidth; ++x) {
            std::uint8_t* p = &pixels[(std::size_t(y) * kProbeWidth + x) * 4];
            p[0] = std::uint8_t(x / 4), p[1] = std::uint8_t(y / 2), p[2] = std::uint8_t((x + y) / 6), p[3] = 255;
        }
    }
    auto probe = textureFromBitmap(*queue, Bitmap(kProbeWidth, kProbeHeight, std::move(pixels)), PixelFormat::rgba8Unorm,
                                   textureUsageShaderRead);
    if (!probe) return choice;
    const auto kernel = timed([&] { return static_cast<bool>(countLevelsWithKernel(*probe, context, pipeline)); });
    const auto cpu = timed([&] { return static_cast<bool>(countLevelsOnCpu(*probe, context)); });
    if (!kernel || !cpu) return choice;
    choice.measured = true;
    choice.probeWidth = kProbeWidth, choice.probeHeight = kProbeHeight;
    choice.kernelWallMs = kernel->wallMs, choice.kernelCpuMs = kernel->cpuMs;
    choice.cpuCountWallMs = cpu->wallMs, choice.cpuCountCpuMs = cpu->cpuMs;
    const bool kernelQuicker = kernel->wallMs < cpu->wallMs && kernel->cpuMs <= cpu->cpuMs;
    choice.method = kernelQuicker ? HistogramMethod::kernel : HistogramMethod::cpuCount;
    return choice;
}

}  // namespace imaging
