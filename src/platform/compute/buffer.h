#pragma once
// A device buffer in host-visible, coherent memory ("shared storage"): the CPU reads and writes
// its bytes directly through contents(), the GPU sees them without flushes.

#include <cstddef>
#include <cstdint>
#include <memory>

#include <vulkan/vulkan.h>

#include "platform/compute/compute_error.h"
#include "platform/compute/device.h"

namespace platform::compute {

class Buffer {
public:
    // `usage`: VK_BUFFER_USAGE_* flags; transfer source and destination are always added so the
    // buffer can be filled and copied to and from images.
    static Result<std::shared_ptr<Buffer>> create(std::shared_ptr<Device> device, std::uint64_t sizeInBytes,
                                                  VkBufferUsageFlags usage);

    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    VkBuffer handle() const { return buffer_; }
    std::uint64_t size() const { return size_; }
    // The mapped bytes; valid while the buffer lives. Read them only after the GPU work that
    // writes them has completed.
    void* contents() const { return mapped_; }
    const Device& device() const { return *device_; }

private:
    Buffer() = default;

    std::shared_ptr<Device> device_;
    VkBuffer buffer_ = VK_NULL_HANDLE;
    VkDeviceMemory memory_ = VK_NULL_HANDLE;
    std::uint64_t size_ = 0;
    void* mapped_ = nullptr;
};

}  // namespace platform::compute
