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
// The four properties may be read and set from any thread.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    mutable std::mutex pipelineMutex_;
    mutable std::map<std::pair<const platform::compute::ShaderLibrary*, std::string>,
                     std::shared_ptr<platform::compute::ComputePipeline>>
        pipelines_;
};

}  // namespace imaging
