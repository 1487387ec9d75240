/*
 * Builds GPU contexts by picking a device, creating a command queue, loading the two shader
 * libraries from a resource directory and choosing how histograms are counted. Each context also
 * caches host-visible scratch buffers and compiled compute pipelines, each cache behind its own
 * mutex. Failures while building a context are logged to stderr and leave the affected property
 * null; they do not abort construction.
 */
#include "imaging/gpu/uq_metal_context.h"

#include <fmt/core.h>

namespace imaging {
namespace {

using platform::compute::ComputeError;
using platform::compute::ShaderLibrary;

// The library of that name, or null after logging why it did not load.
std::shared_ptr<ShaderLibrary> loadLibrary(const std::shared_ptr<platform::compute::Device>& device,
                                           const platform::ResourceDirectory& bundle, std::string_view name) {
    // Both a missing resource and a failed load log one line and yield null.
    const std::optional<std::filesystem::path> file = bundle.find(name, kShaderLibraryType);
    if (!file) {
        const ComputeError missing = ComputeError::other(
            fmt::format("load the shader library {}.{}", name, kShaderLibraryType),
            fmt::format("no such resource in {}", bundle.root().empty() ? "(no resource directory)" : bundle.root().string()));
        fmt::print(stderr, "{}\n", missing.description());
        return nullptr;
    }
    platform::compute::Result<std::shared_ptr<ShaderLibrary>> library = ShaderLibrary::fromFile(device, *file);
    if (!library) {
        fmt::print(stderr, "{}\n", library.error().description());
        return nullptr;
    }
    return std::move(*library);
}

}  // namespace

std::shared_ptr<UQMetalContext> UQMetalContext::initWithDevice(std::shared_ptr<platform::compute::Device> device,
                                                               const platform::ResourceDirectory& bundle) {
    // Built with new because the constructor is private, which keeps it out of make_shared's
    // reach.
    std::shared_ptr<UQMetalContext> context(new UQMetalContext());
    if (!device) device = platform::compute::Device::systemDefault();
    // The context is returned with every property unset, so each getter then returns null or its
    // default.
    if (!device) return context;  // the device's absence is already said
    context->setDevice(device);
    context->setCommandQueue(std::make_shared<platform::compute::CommandQueue>(device));
    context->setShaders(loadLibrary(device, bundle, kShaderLibraryName));
    context->setKernels(loadLibrary(device, bundle, kKernelLibraryName));
    // chooseHistogramMethod receives the whole context, so it runs only after the device, queue
    // and libraries are set.
    const HistogramChoice choice = chooseHistogramMethod(*context);
    context->setHistogramMethod(choice.method);
    if (choice.measured) fmt::print(stderr, "{}\n", choice.describe(device->info().name));
    return context;
}

std::shared_ptr<UQMetalContext> UQMetalContext::newContext() { return initWithDevice(nullptr); }

std::shared_ptr<UQMetalContext> UQMetalContext::defaultContext() {
    // As a function-local static, this is initialised once, and C++ makes concurrent first calls
    // wait for that initialisation.
    static const std::shared_ptr<UQMetalContext> context = initWithDevice(platform::compute::Device::systemDefault());
    return context;
}

platform::compute::Result<std::shared_ptr<platform::compute::Buffer>> UQMetalContext::scratchBuffer(
    std::uint64_t bytes) const {
    const auto device = this->device();
    if (!device) return ComputeError::other("make a scratch buffer", "no device");
    {
        std::lock_guard lock(scratchMutex_);
        // First fit, not best fit: the first kept buffer that is large enough and on this device
        // is removed from the list and returned. A 1 MB request with kept buffers of 4 MB and 2
        // MB, in that order, gets the 4 MB one.
        for (auto kept = scratch_.begin(); kept != scratch_.end(); ++kept) {
            if ((*kept)->size() >= bytes && &(*kept)->device() == device.get()) {
                std::shared_ptr<platform::compute::Buffer> buffer = std::move(*kept);
                scratch_.erase(kept);
                return buffer;
            }
        }
    }
    // A new buffer is allocated outside the lock.
    return platform::compute::Buffer::create(device, bytes, 0);
}

void UQMetalContext::handBackScratchBuffer(std::shared_ptr<platform::compute::Buffer> buffer) const {
    // Dropped rather than kept: null buffers, buffers over kKeptBufferBytes (4 << 20 = 4,194,304
    // bytes) and buffers of another device. A buffer handed back while four are already kept is
    // also dropped.
    if (!buffer || buffer->size() > kKeptBufferBytes || &buffer->device() != device().get()) return;
    std::lock_guard lock(scratchMutex_);
    if (scratch_.size() < kKeptBuffers) scratch_.push_back(std::move(buffer));
}

platform::compute::Result<std::shared_ptr<platform::compute::ComputePipeline>> UQMetalContext::pipeline(
    const std::shared_ptr<ShaderLibrary>& library, const std::string& function,
    const std::vector<platform::compute::Binding>& bindings) const {
    if (!library) return ComputeError::other("make the compute pipeline " + function, "no shader library");
    // Held while compiling, so that two threads asking at once compile the kernel once.
    std::lock_guard lock(pipelineMutex_);
    // Libraries are keyed by pointer identity, so a library reloaded at a new address gets
    // pipelines of its own.
    const auto key = std::make_pair(library.get(), function);
    if (auto found = pipelines_.find(key); found != pipelines_.end()) return found->second;
    auto made = platform::compute::ComputePipeline::create(library, function, bindings);
    // Only successes are cached, so a request that failed is retried in full next time.
    if (made) pipelines_.emplace(key, *made);
    return made;
}

}  // namespace imaging
