/*
 * Builds a VkSampler from a SamplerDescriptor, keeping the descriptor and the device whose handle
 * the destructor uses to destroy the sampler.
 */
#include "platform/compute/sampler.h"

namespace platform::compute {

Result<std::shared_ptr<Sampler>> Sampler::create(std::shared_ptr<Device> device, const SamplerDescriptor& d) {
    std::shared_ptr<Sampler> sampler(new Sampler());
    sampler->device_ = std::move(device);
    sampler->descriptor_ = d;
    // Fixed to a single mip level: minLod and maxLod are 0 with nearest mip selection, and there
    // is no anisotropy or comparison. W is clamped since the images are 2D, and the border colour
    // matters only with clamp-to-border address modes.
    const VkSamplerCreateInfo info{.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO,
                                   .magFilter = d.magFilter,
                                   .minFilter = d.minFilter,
                                   .mipmapMode = VK_SAMPLER_MIPMAP_MODE_NEAREST,
                                   .addressModeU = d.addressModeU,
                                   .addressModeV = d.addressModeV,
                                   .addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE,
                                   .maxAnisotropy = 1.0f,
                                   .compareOp = VK_COMPARE_OP_NEVER,
                                   .minLod = 0.0f,
                                   .maxLod = 0.0f,
                                   .borderColor = VK_BORDER_COLOR_FLOAT_TRANSPARENT_BLACK,
                                   .unnormalizedCoordinates = d.unnormalizedCoordinates ? VK_TRUE : VK_FALSE};
    if (Status made = check(vkCreateSampler(sampler->device_->handle(), &info, nullptr, &sampler->sampler_), "vkCreateSampler");
        !made) {
        // Reset so the destructor skips a handle that was never made.
        sampler->sampler_ = VK_NULL_HANDLE;
        return made.error();
    }
    return sampler;
}

Sampler::~Sampler() {
    if (sampler_ != VK_NULL_HANDLE) vkDestroySampler(device_->handle(), sampler_, nullptr);
}

}  // namespace platform::compute
