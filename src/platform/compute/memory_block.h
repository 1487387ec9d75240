#pragma once
// One block of device memory that images are placed in, side by side: the compute layer's heap.
// Images placed in a block hand their range back when they are destroyed. A block in
// host-visible coherent memory is what the kit calls "shared storage".

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include <vulkan/vulkan.h>

#include "platform/compute/compute_error.h"
#include "platform/compute/device.h"

namespace platform::compute {

class MemoryBlock {
public:
    static Result<std::shared_ptr<MemoryBlock>> create(std::shared_ptr<Device> device, std::uint64_t sizeInBytes,
                                                       std::uint32_t memoryTypeIndex);

    ~MemoryBlock();
    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;

    VkDeviceMemory handle() const { return memory_; }
    std::uint64_t size() const { return size_; }
    std::uint32_t memoryTypeIndex() const { return memoryType_; }
    // Bytes held by live ranges (without the gaps alignment leaves).
    std::uint64_t usedSize() const;

    // The offset of a free range of `sizeInBytes` at a multiple of `alignment` (a power of two),
    // now reserved; none when no gap is large enough. Safe from any thread.
    std::optional<std::uint64_t> reserve(std::uint64_t sizeInBytes, std::uint64_t alignment);
    // Returns the range that starts at `offset`.
    void release(std::uint64_t offset);

private:
    MemoryBlock() = default;

    std::shared_ptr<Device> device_;
    VkDeviceMemory memory_ = VK_NULL_HANDLE;
    std::uint64_t size_ = 0;
    std::uint32_t memoryType_ = 0;
    mutable std::mutex mutex_;
    std::map<std::uint64_t, std::uint64_t> ranges_;  // offset → size of each live range
};

}  // namespace platform::compute
