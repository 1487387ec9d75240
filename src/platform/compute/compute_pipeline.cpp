/*
 * Builds a Vulkan compute pipeline from one function of a shader library and a list of bindings,
 * and maps binding kinds to Vulkan descriptor types. create makes the descriptor set layout, then
 * a pipeline layout holding it as set 0, then the pipeline, and stops at the first Vulkan failure.
 * Objects already made are destroyed by the destructor once the returned error drops the last
 * reference to the half-built pipeline.
 */
#include "platform/compute/compute_pipeline.h"

namespace platform::compute {

VkDescriptorType descriptorType(BindingKind kind) {
    switch (kind) {
        case BindingKind::sampledImage: return VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE;
        case BindingKind::storageImage: return VK_DESCRIPTOR_TYPE_STORAGE_IMAGE;
        case BindingKind::storageBuffer: return VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;
        case BindingKind::sampler: return VK_DESCRIPTOR_TYPE_SAMPLER;
    }
    // Only a value outside the four enumerators gets past the switch.
    return VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;
}

Result<std::shared_ptr<ComputePipeline>> ComputePipeline::create(std::shared_ptr<ShaderLibrary> library,
                                                                 const std::string& functionName,
                                                                 std::vector<Binding> bindings) {
    const ShaderFunction* function = library->function(functionName);
    if (!function) return ComputeError::other("make the compute pipeline " + functionName, "the library has no such function");
    // Made with new because the constructor is private; library_ is set first because the
    // destructor reaches the device through it, on failure paths too.
    std::shared_ptr<ComputePipeline> pipeline(new ComputePipeline());
    pipeline->library_ = std::move(library);
    pipeline->function_ = functionName;
    pipeline->bindings_ = std::move(bindings);
    // The size comes from the library's entry for the function, and the encoder later requires
    // every dispatch to pass exactly this size.
    pipeline->threadsPerThreadgroup_ = function->threadsPerThreadgroup;
    const VkDevice vk = pipeline->device()->handle();

    std::vector<VkDescriptorSetLayoutBinding> layoutBindings;
    for (const Binding& b : pipeline->bindings_) {
        // One descriptor per binding, visible only to the compute stage, in the order the bindings
        // were given.
        layoutBindings.push_back({.binding = b.index,
                                  .descriptorType = descriptorType(b.kind),
                                  .descriptorCount = 1,
                                  .stageFlags = VK_SHADER_STAGE_COMPUTE_BIT});
    }
    const VkDescriptorSetLayoutCreateInfo setInfo{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO,
                                                  .bindingCount = static_cast<std::uint32_t>(layoutBindings.size()),
                                                  .pBindings = layoutBindings.data()};
    if (Status made = check(vkCreateDescriptorSetLayout(vk, &setInfo, nullptr, &pipeline->setLayout_),
                            "vkCreateDescriptorSetLayout");
        !made) {
        // Each failure resets the handle it was to fill, so the destructor skips it and frees only
        // the objects made before.
        pipeline->setLayout_ = VK_NULL_HANDLE;
        return made.error();
    }
    const VkPipelineLayoutCreateInfo layoutInfo{.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO,
                                                .setLayoutCount = 1,
                                                .pSetLayouts = &pipeline->setLayout_};
    if (Status made = check(vkCreatePipelineLayout(vk, &layoutInfo, nullptr, &pipeline->layout_), "vkCreatePipelineLayout");
        !made) {
        pipeline->layout_ = VK_NULL_HANDLE;
        return made.error();
    }

    // The shader stage names the function as its entry point within the library's module.
    const VkComputePipelineCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO,
        .stage = {.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO,
                  .stage = VK_SHADER_STAGE_COMPUTE_BIT,
                  .module = pipeline->library_->handle(),
                  .pName = pipeline->function_.c_str()},
        .layout = pipeline->layout_};
    if (Status made = check(vkCreateComputePipelines(vk, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline->pipeline_),
                            "vkCreateComputePipelines (" + functionName + ")");
        !made) {
        pipeline->pipeline_ = VK_NULL_HANDLE;
        return made.error();
    }
    // Named after the function for debugging tools and validation messages.
    pipeline->device()->setObjectName(VK_OBJECT_TYPE_PIPELINE, reinterpret_cast<std::uint64_t>(pipeline->pipeline_),
                                      functionName);
    return pipeline;
}

ComputePipeline::~ComputePipeline() {
    const VkDevice vk = device()->handle();
    // Freed in the reverse order of creation; a null handle marks an object never made.
    if (pipeline_ != VK_NULL_HANDLE) vkDestroyPipeline(vk, pipeline_, nullptr);
    if (layout_ != VK_NULL_HANDLE) vkDestroyPipelineLayout(vk, layout_, nullptr);
    if (setLayout_ != VK_NULL_HANDLE) vkDestroyDescriptorSetLayout(vk, setLayout_, nullptr);
}

}  // namespace platform::compute
