/*
 * Makes 2D device images in three steps. make checks the descriptor against the device's limits
 * and creates an unbound VkImage. Then create gives it an allocation of its own, or createInBlock
 * reserves a range of a MemoryBlock. Finally bindAndView binds that memory and makes the color
 * view. memoryNeeds runs only the first step, on an image it then drops. A failure after
 * vkCreateImage drops the shared pointer, so the destructor frees whichever handles were already
 * made and hands back any reserved range.
 */
#include "platform/compute/image2d.h"

#include <string>

namespace platform::compute {
namespace {

// Shared by checkSupported and make so that the query and the creation describe the same image,
// including the transfer usages added on top of the descriptor's own.
VkImageCreateInfo imageInfo(const Image2DDescriptor& d) {
    return {.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO,
            .imageType = VK_IMAGE_TYPE_2D,
            .format = d.format,
            .extent = {d.width, d.height, 1},
            .mipLevels = 1,
            .arrayLayers = 1,
            .samples = VK_SAMPLE_COUNT_1_BIT,
            .tiling = VK_IMAGE_TILING_OPTIMAL,
            .usage = d.usage | VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT,
            .sharingMode = VK_SHARING_MODE_EXCLUSIVE,
            .initialLayout = VK_IMAGE_LAYOUT_UNDEFINED};
}

// Asking first keeps an unsupported request from ever reaching vkCreateImage.
Status checkSupported(const Device& device, const Image2DDescriptor& d) {
    const VkImageCreateInfo info = imageInfo(d);
    const std::string size = std::to_string(d.width) + " × " + std::to_string(d.height);
    // Zero-sized images are refused here, before the query, since a Vulkan image extent must be at
    // least one pixel on each side.
    if (d.width == 0 || d.height == 0) return ComputeError::other("vkCreateImage", "an image of " + size + " pixels");
    VkImageFormatProperties properties;
    // Flags 0 matches imageInfo, which sets no create flags. A non-success result, such as an
    // unsupported format, is passed on with the format's number.
    const VkResult result = vkGetPhysicalDeviceImageFormatProperties(device.physicalDevice(), info.format, info.imageType,
                                                                     info.tiling, info.usage, 0, &properties);
    if (result != VK_SUCCESS) {
        return ComputeError::vulkan("vkGetPhysicalDeviceImageFormatProperties", result,
                                    "format " + std::to_string(d.format) + " with these usages");
    }
    // For example, a 20000 × 100 request on a device whose maxExtent is 16384 × 16384 fails here,
    // and the message names both sizes.
    if (d.width > properties.maxExtent.width || d.height > properties.maxExtent.height) {
        return ComputeError::other("vkCreateImage", "an image of " + size + " pixels is larger than the device allows (" +
                                                        std::to_string(properties.maxExtent.width) + " × " +
                                                        std::to_string(properties.maxExtent.height) + ")");
    }
    return {};
}

}  // namespace

// Leaves the image unbound and without a view; the callers decide where its memory comes from.
Result<std::shared_ptr<Image2D>> Image2D::make(std::shared_ptr<Device> device, const Image2DDescriptor& descriptor) {
    if (Status supported = checkSupported(*device, descriptor); !supported) return supported.error();
    std::shared_ptr<Image2D> image(new Image2D());
    image->device_ = std::move(device);
    image->descriptor_ = descriptor;
    const VkImageCreateInfo info = imageInfo(descriptor);
    if (Status made = check(vkCreateImage(image->device_->handle(), &info, nullptr, &image->image_), "vkCreateImage");
        !made) {
        // Reset so that the destructor sees no image to destroy.
        image->image_ = VK_NULL_HANDLE;
        return made.error();
    }
    return image;
}

VkMemoryRequirements Image2D::requirements() const {
    VkMemoryRequirements needs;
    vkGetImageMemoryRequirements(device_->handle(), image_, &needs);
    return needs;
}

// Binding comes first because a non-sparse image must be bound to memory before a view of it is
// made. The view's range covers the single mip level and layer.
Status Image2D::bindAndView(VkDeviceMemory memory, std::uint64_t offset) {
    if (Status bound = check(vkBindImageMemory(device_->handle(), image_, memory, offset), "vkBindImageMemory"); !bound) {
        return bound;
    }
    const VkImageViewCreateInfo info{.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO,
                                     .image = image_,
                                     .viewType = VK_IMAGE_VIEW_TYPE_2D,
                                     .format = descriptor_.format,
                                     .subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1}};
    Status made = check(vkCreateImageView(device_->handle(), &info, nullptr, &view_), "vkCreateImageView");
    if (!made) view_ = VK_NULL_HANDLE;
    return made;
}

// The probe is destroyed when this returns, never having had memory bound to it.
Result<MemoryNeeds> Image2D::memoryNeeds(const std::shared_ptr<Device>& device, const Image2DDescriptor& descriptor) {
    Result<std::shared_ptr<Image2D>> probe = make(device, descriptor);
    if (!probe) return probe.error();
    const VkMemoryRequirements needs = (*probe)->requirements();
    return MemoryNeeds{needs.size, needs.alignment, needs.memoryTypeBits};
}

Result<std::shared_ptr<Image2D>> Image2D::create(std::shared_ptr<Device> device, const Image2DDescriptor& descriptor) {
    Result<std::shared_ptr<Image2D>> made = make(std::move(device), descriptor);
    if (!made) return made;
    Image2D& image = **made;
    const VkMemoryRequirements needs = image.requirements();
    // No property is required, so any allowed type will do; device-local memory is only preferred.
    Result<std::uint32_t> type = image.device_->memoryTypeIndex(needs.memoryTypeBits, 0, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    if (!type) return type.error();
    const VkMemoryAllocateInfo allocation{.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO,
                                          .allocationSize = needs.size,
                                          .memoryTypeIndex = *type};
    if (Status allocated = check(vkAllocateMemory(image.device_->handle(), &allocation, nullptr, &image.ownMemory_),
                                 "vkAllocateMemory");
        !allocated) {
        image.ownMemory_ = VK_NULL_HANDLE;
        return allocated.error();
    }
    // On failure the image goes out of scope, and its destructor frees the allocation and any view
    // already made.
    if (Status ready = image.bindAndView(image.ownMemory_, 0); !ready) return ready.error();
    return made;
}

Result<std::shared_ptr<Image2D>> Image2D::createInBlock(std::shared_ptr<Device> device, const Image2DDescriptor& descriptor,
                                                        std::shared_ptr<MemoryBlock> block) {
    Result<std::shared_ptr<Image2D>> made = make(std::move(device), descriptor);
    if (!made) return made;
    Image2D& image = **made;
    const VkMemoryRequirements needs = image.requirements();
    // memoryTypeBits has bit i set when memory type i may back the image. For example, a block of
    // type 3 needs bit value 8 (1u << 3) set.
    if (!(needs.memoryTypeBits & (1u << block->memoryTypeIndex()))) {
        return ComputeError::vulkan("place an image in a memory block", VK_ERROR_OUT_OF_DEVICE_MEMORY,
                                    "the block's memory type does not suit the image");
    }
    // The block returns none for a zero size or an alignment that is not a power of two, as well
    // as when it has no room.
    const std::optional<std::uint64_t> offset = block->reserve(needs.size, needs.alignment);
    if (!offset) {
        return ComputeError::vulkan("place an image in a memory block", VK_ERROR_OUT_OF_DEVICE_MEMORY,
                                    "no room for " + std::to_string(needs.size) + " bytes");
    }
    // Recorded only after a successful reserve and before binding, so a bind or view failure still
    // hands the range back through the destructor.
    image.block_ = std::move(block);
    image.blockOffset_ = *offset;
    if (Status ready = image.bindAndView(image.block_->handle(), *offset); !ready) return ready.error();
    return made;
}

// Destroys the view, then the image, then the memory, the reverse of creation. The block range is
// released last, and the block itself stays alive while any image holds it.
Image2D::~Image2D() {
    const VkDevice vk = device_->handle();
    if (view_ != VK_NULL_HANDLE) vkDestroyImageView(vk, view_, nullptr);
    if (image_ != VK_NULL_HANDLE) vkDestroyImage(vk, image_, nullptr);
    if (ownMemory_ != VK_NULL_HANDLE) vkFreeMemory(vk, ownMemory_, nullptr);
    if (block_) block_->release(blockOffset_);
}

}  // namespace platform::compute
