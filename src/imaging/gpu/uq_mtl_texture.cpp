/*
 * Translates the kit's pixel formats and usage bits into the Vulkan values the compute layer
 * takes.
 */
#include "imaging/gpu/uq_mtl_texture.h"

namespace imaging {

VkFormat vulkanFormat(PixelFormat format) {
    switch (format) {
        case PixelFormat::rgba8Unorm: return VK_FORMAT_R8G8B8A8_UNORM;
        case PixelFormat::bgra8Unorm: return VK_FORMAT_B8G8R8A8_UNORM;
    }
    // Reached only by an enum value outside the two named formats.
    return VK_FORMAT_UNDEFINED;
}

platform::compute::Image2DDescriptor UQMTLTextureDescriptor::image2D() const {
    VkImageUsageFlags flags = 0;
    // Shader read maps to a sampled image and shader write to a storage image; no other usage bits
    // are set here.
    if (usage & textureUsageShaderRead) flags |= VK_IMAGE_USAGE_SAMPLED_BIT;
    if (usage & textureUsageShaderWrite) flags |= VK_IMAGE_USAGE_STORAGE_BIT;
    return {.format = vulkanFormat(pixelFormat), .width = width, .height = height, .usage = flags};
}

}  // namespace imaging
