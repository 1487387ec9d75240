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

// The kit's CPU count, fed in pieces. A count is a load and a store, and stores are what a core
// does fewest of per cycle, so levels are counted two at a time as 16-bit pairs and the pairs
// added up into levels once at the end: bytes 0 and 1 of each pixel as one pair, byte 2 of two
// neighbouring pixels as another, three stores for two pixels instead of six. Pixels count into
// alternate tables, so that runs of one colour do not wait on their own increments. Holds 1 MiB
// of tables.
class LevelCounter {
public:
    LevelCounter();
    // Counts `pixelCount` pixels of four bytes each (byte 3 is not counted).
    void add(const std::uint8_t* pixels, std::size_t pixelCount);
    // Adds the counts so far to `counts`: bytes 0, 1 and 2 of a pixel are red, green and blue,
    // or blue, green and red when `bgra`.
    void addTo(LevelCounts& counts, bool bgra) const;

private:
    // 65536 counts each: bytes 0 and 1 of even pixels, of odd pixels; byte 2 of pixels 0 and 1 of
    // each run of four, of pixels 2 and 3.
    std::vector<std::uint32_t> pairs_;
    std::uint32_t thirdsAlone_[256] = {};  // byte 2 of the last pixels of a piece not a multiple of four
};

// Adds the levels of `pixelCount` pixels to `counts` (a LevelCounter of one piece).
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
