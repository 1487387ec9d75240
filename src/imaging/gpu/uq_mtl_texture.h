#pragma once
// GPU textures of the image kit: their pixel formats, usages and descriptor, and the texture
// record that pairs a texture with its thumbnail.

#include <cstdint>
#include <memory>

#include <vulkan/vulkan.h>

#include "platform/compute/image2d.h"

namespace imaging {

// The kit's texture formats, by the numbers its callers use.
enum class PixelFormat : int {
    rgba8Unorm = 70,  // 8-bit red, green, blue, alpha; normalised
    bgra8Unorm = 80,  // 8-bit blue, green, red, alpha; normalised
};

VkFormat vulkanFormat(PixelFormat format);

// Bit flags: how kernels use a texture.
enum TextureUsage : unsigned {
    textureUsageShaderRead = 1,   // sampled or fetched
    textureUsageShaderWrite = 2,  // written as a storage image
};

struct UQMTLTextureDescriptor {
    PixelFormat pixelFormat = PixelFormat::rgba8Unorm;
    std::uint32_t width = 0;   // pixels
    std::uint32_t height = 0;  // pixels
    bool mipmapped = false;    // the kit makes one level only; true is refused
    unsigned usage = textureUsageShaderRead | textureUsageShaderWrite;

    // The compute layer's descriptor (uploads and read-backs are always allowed there).
    platform::compute::Image2DDescriptor image2D() const;
};

// A texture and its thumbnail, either may be missing. Copies refer to the same two textures.
struct UQMTLTexture {
    std::shared_ptr<platform::compute::Image2D> texture;
    std::shared_ptr<platform::compute::Image2D> thumbnail;
};

}  // namespace imaging
