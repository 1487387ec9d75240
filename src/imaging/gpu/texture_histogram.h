#pragma once
// Counting the red, green and blue levels of a texture in the kit's 8-bit formats, two ways with
// identical bins: the kernel uq_texture_histogram on the device, or the texture read back and
// counted by the kit's own CPU count. On a GPU the kernel is the way; on a CPU implementation of
// Vulkan (lavapipe) the kernel runs as JIT-compiled code whose per-pixel scatter into shared
// memory costs several times a plain count, so a context on a CPU device measures both once when
// it is made and keeps the quicker (see UQMetalContext::histogramMethod).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/compute/compute_error.h"
#include "platform/compute/compute_pipeline.h"
#include "platform/compute/image2d.h"

namespace imaging {

class UQMetalContext;

inline constexpr const char* kHistogramKernelName = "uq_texture_histogram";
// Texture 0 the picture, buffer 0 the counts (see the kernel's source).
std::vector<platform::compute::Binding> histogramKernelBindings();

// How a context counts the levels of a texture.
enum class HistogramMethod {
    kernel,    // uq_texture_histogram on the device
    cpuCount,  // read back, then countLevels on the calling thread
};

// 256 counts per channel: red levels 0–255, then green, then blue.
using LevelCounts = std::array<std::uint32_t, 768>;

// Adds the levels of `pixelCount` pixels of four bytes each to `counts`: bytes 0, 1 and 2 of a
// pixel are red, green and blue, or blue, green and red when `bgra`; byte 3 is not counted.
// Interleaved partial counts keep runs of one level from waiting on their own increments.
void countLevels(const std::uint8_t* pixels, std::size_t pixelCount, bool bgra, LevelCounts& counts);

// The texture's counts by the kernel (its pipeline from the context), waited for.
platform::compute::Result<LevelCounts> countLevelsWithKernel(
    const std::shared_ptr<platform::compute::Image2D>& texture, const UQMetalContext& context,
    const std::shared_ptr<platform::compute::ComputePipeline>& pipeline);

// The texture's counts by reading it back through the context's queue and counting on the CPU.
// Only for 8-bit RGBA and BGRA textures (an error for others).
platform::compute::Result<LevelCounts> countLevelsOnCpu(const std::shared_ptr<platform::compute::Image2D>& texture,
                                                        const UQMetalContext& context);

// What choosing measured: the best of a few counts of a probe texture each way.
struct HistogramChoice {
    HistogramMethod method = HistogramMethod::kernel;
    bool measured = false;          // false on a GPU, or when the probe could not be made
    int probeWidth = 0, probeHeight = 0;  // pixels
    double kernelWallMs = 0, kernelCpuMs = 0;   // the process's CPU time, all threads
    double cpuCountWallMs = 0, cpuCountCpuMs = 0;

    // One line for the log, naming the method (and the figures when measured).
    std::string describe(const std::string& deviceName) const;
};

// The kernel on a GPU; on a CPU device the CPU count unless the kernel measured quicker on both
// wall-clock and CPU time. Unmeasured (the kernel) without a device, a queue or the kernel;
// measuring compiles the kernel's pipeline, which the context keeps.
HistogramChoice chooseHistogramMethod(const UQMetalContext& context);

}  // namespace imaging
