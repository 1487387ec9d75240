#pragma once
// The image kit's GPU context: a device, the kit's two shader libraries and a command queue.
//
// Shader libraries: "UQShaders" (the texture utilities: uq_texture_histogram) and
// "UQImageKernels" (the image-processor kernels: uq_scope_waveform_compute, _blend, _parade,
// _luma) are resources of type "spv" in the resource directory: each one SPIR-V module for
// Vulkan 1.1 whose GLCompute entry points are the kernels, named as above (built from
// src/imaging/gpu/shaders/ by glslangValidator and spirv-link). A library that does not load
// is logged as one line (the error) and stays empty.
//
// Without a usable Vulkan device the context has no device, no libraries and no queue, and
// nothing but the device's own line is logged.
//
// Texture histograms: on a GPU the kernel uq_texture_histogram counts them. On a CPU device
// (lavapipe) making the context measures the kernel against the kit's own CPU count on a probe
// texture, keeps the quicker as histogramMethod and logs one line naming it with the figures
// ("GPU kit: texture histograms on <device> (a CPU device) by …"; see texture_histogram.h).
//
// The properties may be read and set from any thread.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "imaging/gpu/texture_histogram.h"
#include "platform/compute/buffer.h"
#include "platform/compute/command_queue.h"
#include "platform/compute/compute_pipeline.h"
#include "platform/compute/device.h"
#include "platform/compute/shader_library.h"
#include "platform/resources/resource_directory.h"

namespace imaging {

inline constexpr std::string_view kShaderLibraryName = "UQShaders";
inline constexpr std::string_view kKernelLibraryName = "UQImageKernels";
inline constexpr std::string_view kShaderLibraryType = "spv";

class UQMetalContext {
public:
    // A new context on the system's default device.
    static std::shared_ptr<UQMetalContext> newContext();
    // The shared context on the system's default device, made once on first use (safe under
    // concurrent first use) and kept for the process.
    static std::shared_ptr<UQMetalContext> defaultContext();
    // A context on `device`, or on the system's default device when it is null, with the
    // libraries of `bundle`.
    static std::shared_ptr<UQMetalContext> initWithDevice(
        std::shared_ptr<platform::compute::Device> device,
        const platform::ResourceDirectory& bundle = platform::ResourceDirectory::main());

    std::shared_ptr<platform::compute::Device> device() const { return device_.load(); }
    void setDevice(std::shared_ptr<platform::compute::Device> device) { device_.store(std::move(device)); }
    std::shared_ptr<platform::compute::ShaderLibrary> shaders() const { return shaders_.load(); }
    void setShaders(std::shared_ptr<platform::compute::ShaderLibrary> library) { shaders_.store(std::move(library)); }
    std::shared_ptr<platform::compute::ShaderLibrary> kernels() const { return kernels_.load(); }
    void setKernels(std::shared_ptr<platform::compute::ShaderLibrary> library) { kernels_.store(std::move(library)); }
    std::shared_ptr<platform::compute::CommandQueue> commandQueue() const { return commandQueue_.load(); }
    void setCommandQueue(std::shared_ptr<platform::compute::CommandQueue> queue) { commandQueue_.store(std::move(queue)); }

    // How texture histograms are counted on this context (the kernel unless measured otherwise).
    HistogramMethod histogramMethod() const { return histogramMethod_.load(); }
    void setHistogramMethod(HistogramMethod method) { histogramMethod_.store(method); }

    // Host-visible scratch buffers for reading textures back, kept between uses so that each
    // use does not map fresh memory: a kept buffer of at least `bytes` (taken from the context
    // until handed back), else a new one. At most kKeptBuffers are kept; buffers of another
    // device or larger than kKeptBufferBytes are not.
    static constexpr std::size_t kKeptBuffers = 4;
    static constexpr std::uint64_t kKeptBufferBytes = 4u << 20;
    platform::compute::Result<std::shared_ptr<platform::compute::Buffer>> scratchBuffer(std::uint64_t bytes) const;
    void handBackScratchBuffer(std::shared_ptr<platform::compute::Buffer> buffer) const;

    // The pipeline of a library's function, made on the first request and kept by the context
    // (making one compiles the kernel, which takes long on a CPU device), with the bindings of
    // the first request. An error when there is no library or no such function, or the device
    // refuses it; errors are not kept.
    platform::compute::Result<std::shared_ptr<platform::compute::ComputePipeline>> pipeline(
        const std::shared_ptr<platform::compute::ShaderLibrary>& library, const std::string& function,
        const std::vector<platform::compute::Binding>& bindings) const;

private:
    UQMetalContext() = default;

    // A value that any thread may read and replace.
    template <typename T>
    class Guarded {
    public:
        T load() const {
            std::lock_guard lock(mutex_);
            return value_;
        }
        void store(T value) {
            std::lock_guard lock(mutex_);
            value_ = std::move(value);
        }

    private:
        mutable std::mutex mutex_;
        T value_{};
    };

    Guarded<std::shared_ptr<platform::compute::Device>> device_;
    Guarded<std::shared_ptr<platform::compute::ShaderLibrary>> shaders_;
    Guarded<std::shared_ptr<platform::compute::ShaderLibrary>> kernels_;
    Guarded<std::shared_ptr<platform::compute::CommandQueue>> commandQueue_;
    Guarded<HistogramMethod> histogramMethod_;
    mutable std::mutex scratchMutex_;
    mutable std::vector<std::shared_ptr<platform::compute::Buffer>> scratch_;
    mutable std::mutex pipelineMutex_;
    mutable std::map<std::pair<const platform::compute::ShaderLibrary*, std::string>,
                     std::shared_ptr<platform::compute::ComputePipeline>>
        pipelines_;
};

}  // namespace imaging
