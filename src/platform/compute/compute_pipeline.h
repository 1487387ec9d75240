#pragma once
// A compute pipeline: one function of a shader library with the resources it binds and the size
// of its thread groups.
//
// Bindings: every resource sits in descriptor set 0 at the binding number given here, of the
// kind given here; the shader declares the same or a part of them. The thread-group size is
// the one the function declares.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <vulkan/vulkan.h>

#include "platform/compute/compute_error.h"
#include "platform/compute/device.h"
#include "platform/compute/shader_library.h"

namespace platform::compute {

enum class BindingKind {
    sampledImage,   // GLSL texture2D
    storageImage,   // GLSL image2D
    storageBuffer,  // GLSL buffer block
    sampler,        // GLSL sampler
};

struct Binding {
    std::uint32_t index = 0;
    BindingKind kind = BindingKind::storageBuffer;
};

class ComputePipeline {
public:
    // Fails when the library has no such function or the device refuses the pipeline.
    static Result<std::shared_ptr<ComputePipeline>> create(std::shared_ptr<ShaderLibrary> library,
                                                           const std::string& functionName,
                                                           std::vector<Binding> bindings);

    ~ComputePipeline();
    ComputePipeline(const ComputePipeline&) = delete;
    ComputePipeline& operator=(const ComputePipeline&) = delete;

    VkPipeline handle() const { return pipeline_; }
    VkPipelineLayout layout() const { return layout_; }
    VkDescriptorSetLayout setLayout() const { return setLayout_; }
    const std::string& functionName() const { return function_; }
    const std::vector<Binding>& bindings() const { return bindings_; }
    const ThreadgroupSize& threadsPerThreadgroup() const { return threadsPerThreadgroup_; }
    const std::shared_ptr<Device>& device() const { return library_->device(); }

private:
    ComputePipeline() = default;

    std::shared_ptr<ShaderLibrary> library_;
    std::string function_;
    std::vector<Binding> bindings_;
    ThreadgroupSize threadsPerThreadgroup_{};
    VkDescriptorSetLayout setLayout_ = VK_NULL_HANDLE;
    VkPipelineLayout layout_ = VK_NULL_HANDLE;
    VkPipeline pipeline_ = VK_NULL_HANDLE;
};

VkDescriptorType descriptorType(BindingKind kind);

}  // namespace platform::compute
