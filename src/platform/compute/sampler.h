#pragma once
// A sampler: how shaders read a sampled image between and beyond its pixels.

#include <memory>

#include <vulkan/vulkan.h>

#include "platform/compute/compute_error.h"
#include "platform/compute/device.h"

namespace platform::compute {

struct SamplerDescriptor {
    VkFilter minFilter = VK_FILTER_NEAREST;
    VkFilter magFilter = VK_FILTER_NEAREST;
    VkSamplerAddressMode addressModeU = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;  // s
    VkSamplerAddressMode addressModeV = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;  // t
    // Coordinates in pixels (0 … width) rather than 0 … 1. Such a sampler may only be used with
    // explicit level-of-detail 0 lookups without offsets (textureLod(…, 0.0) in GLSL).
    bool unnormalizedCoordinates = false;
};

class Sampler {
public:
    static Result<std::shared_ptr<Sampler>> create(std::shared_ptr<Device> device, const SamplerDescriptor& descriptor);

    ~Sampler();
    Sampler(const Sampler&) = delete;
    Sampler& operator=(const Sampler&) = delete;

    VkSampler handle() const { return sampler_; }
    const SamplerDescriptor& descriptor() const { return descriptor_; }

private:
    Sampler() = default;

    std::shared_ptr<Device> device_;
    SamplerDescriptor descriptor_;
    VkSampler sampler_ = VK_NULL_HANDLE;
};

}  // namespace platform::compute
