#pragma once
// A 2D image on the device (one mip level, one layer, optimal tiling) and a view of it that
// shaders read, sample or write. Command buffers keep track of its layout (see
// command_buffer.h).
//
// An image either owns its memory or is placed in a MemoryBlock, whose range it gives back when
// it is destroyed.

#include <cstdint>
#include <memory>

#include <vulkan/vulkan.h>

#include "platform/compute/compute_error.h"
#include "platform/compute/device.h"
#include "platform/compute/memory_block.h"

namespace platform::compute {

struct Image2DDescriptor {
    VkFormat format = VK_FORMAT_R8G8B8A8_UNORM;
    std::uint32_t width = 0;   // pixels
    std::uint32_t height = 0;  // pixels
    // VK_IMAGE_USAGE_* flags; transfer source and destination are always added so that every
    // image can be uploaded and read back.
    VkImageUsageFlags usage = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_STORAGE_BIT;
};

// The memory an image of a descriptor needs.
struct MemoryNeeds {
    std::uint64_t size = 0;       // bytes
    std::uint64_t alignment = 1;  // bytes
    std::uint32_t memoryTypeBits = 0;
};

class Image2D {
public:
    // Measured on a throw-away image. Fails when the device cannot make such an image (format,
    // usage or size not supported).
    static Result<MemoryNeeds> memoryNeeds(const std::shared_ptr<Device>& device, const Image2DDescriptor& descriptor);

    // An image with memory of its own (device-local where there is such memory).
    static Result<std::shared_ptr<Image2D>> create(std::shared_ptr<Device> device, const Image2DDescriptor& descriptor);
    // An image placed in the block; VK_ERROR_OUT_OF_DEVICE_MEMORY when the block has no room or
    // its memory type does not suit the image.
    static Result<std::shared_ptr<Image2D>> createInBlock(std::shared_ptr<Device> device,
                                                          const Image2DDescriptor& descriptor,
                                                          std::shared_ptr<MemoryBlock> block);

    ~Image2D();
    Image2D(const Image2D&) = delete;
    Image2D& operator=(const Image2D&) = delete;

    VkImage handle() const { return image_; }
    VkImageView view() const { return view_; }
    const Image2DDescriptor& descriptor() const { return descriptor_; }
    VkFormat format() const { return descriptor_.format; }
    std::uint32_t width() const { return descriptor_.width; }
    std::uint32_t height() const { return descriptor_.height; }
    // The block the image is placed in; null when it owns its memory.
    const std::shared_ptr<MemoryBlock>& block() const { return block_; }
    const std::shared_ptr<Device>& device() const { return device_; }

    // The layout the last recorded command leaves the image in. Command buffers keep it; record
    // and submit command buffers that use one image in the same order.
    VkImageLayout recordedLayout() const { return layout_; }
    void setRecordedLayout(VkImageLayout layout) { layout_ = layout; }

private:
    Image2D() = default;
    static Result<std::shared_ptr<Image2D>> make(std::shared_ptr<Device> device, const Image2DDescriptor& descriptor);
    VkMemoryRequirements requirements() const;
    // Binds the image to the memory at the offset and makes its view.
    Status bindAndView(VkDeviceMemory memory, std::uint64_t offset);

    std::shared_ptr<Device> device_;
    Image2DDescriptor descriptor_;
    VkImage image_ = VK_NULL_HANDLE;
    VkImageView view_ = VK_NULL_HANDLE;
    VkDeviceMemory ownMemory_ = VK_NULL_HANDLE;
    std::shared_ptr<MemoryBlock> block_;
    std::uint64_t blockOffset_ = 0;
    VkImageLayout layout_ = VK_IMAGE_LAYOUT_UNDEFINED;
};

}  // namespace platform::compute
