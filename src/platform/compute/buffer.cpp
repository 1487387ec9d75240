/*
 * Creates a Vulkan buffer, binds it to memory that is both host-visible and coherent, and keeps
 * that memory mapped for the buffer's whole life. create() fills in each member as its step
 * succeeds. On any failure it returns early, which drops the only reference, and the destructor
 * then releases whichever handles are not null.
 */
#include "platform/compute/buffer.h"

namespace platform::compute {

Result<std::shared_ptr<Buffer>> Buffer::create(std::shared_ptr<Device> device, std::uint64_t sizeInBytes,
                                               VkBufferUsageFlags usage) {
    // A zero size is refused before any Vulkan call, so there is no handle to clean up.
    if (sizeInBytes == 0) return ComputeError::other("vkCreateBuffer", "a buffer of zero bytes");
    std::shared_ptr<Buffer> buffer(new Buffer());
    buffer->device_ = std::move(device);
    buffer->size_ = sizeInBytes;
    const VkDevice vk = buffer->device_->handle();
    const VkBufferCreateInfo info{.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO,
                                  .size = sizeInBytes,
                                  .usage = usage | VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT,
                                  .sharingMode = VK_SHARING_MODE_EXCLUSIVE};
    if (Status made = check(vkCreateBuffer(vk, &info, nullptr, &buffer->buffer_), "vkCreateBuffer"); !made) {
        // Reset so the destructor skips this handle rather than destroying whatever the failed
        // call left in it.
        buffer->buffer_ = VK_NULL_HANDLE;
        return made.error();
    }
    VkMemoryRequirements needs;
    vkGetBufferMemoryRequirements(vk, buffer->buffer_, &needs);
    // needs.memoryTypeBits lists the memory types this buffer may live in; the device picks one of
    // them that is also host-visible and coherent, or returns an error.
    Result<std::uint32_t> type = buffer->device_->memoryTypeIndex(
        needs.memoryTypeBits, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
    if (!type) return type.error();
    // needs.size may be larger than sizeInBytes; size() still reports the size that was asked for.
    const VkMemoryAllocateInfo allocation{.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO,
                                          .allocationSize = needs.size,
                                          .memoryTypeIndex = *type};
    if (Status made = check(vkAllocateMemory(vk, &allocation, nullptr, &buffer->memory_), "vkAllocateMemory"); !made) {
        buffer->memory_ = VK_NULL_HANDLE;
        return made.error();
    }
    if (Status bound = check(vkBindBufferMemory(vk, buffer->buffer_, buffer->memory_, 0), "vkBindBufferMemory"); !bound) {
        return bound.error();
    }
    if (Status mapped = check(vkMapMemory(vk, buffer->memory_, 0, VK_WHOLE_SIZE, 0, &buffer->mapped_), "vkMapMemory");
        !mapped) {
        buffer->mapped_ = nullptr;
        return mapped.error();
    }
    return buffer;
}

Buffer::~Buffer() {
    const VkDevice vk = device_->handle();
    if (buffer_ != VK_NULL_HANDLE) vkDestroyBuffer(vk, buffer_, nullptr);
    if (memory_ != VK_NULL_HANDLE) vkFreeMemory(vk, memory_, nullptr);  // unmaps too
}

}  // namespace platform::compute
