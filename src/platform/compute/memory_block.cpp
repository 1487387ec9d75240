/*
 * Hands out sub-ranges of one vkAllocateMemory allocation by first fit. Live ranges are kept in a
 * map ordered by offset, under a mutex, so reserve, release and usedSize can be called from any
 * thread.
 */
#include "platform/compute/memory_block.h"

namespace platform::compute {

Result<std::shared_ptr<MemoryBlock>> MemoryBlock::create(std::shared_ptr<Device> device, std::uint64_t sizeInBytes,
                                                         std::uint32_t memoryTypeIndex) {
    if (sizeInBytes == 0) return ComputeError::other("vkAllocateMemory", "a memory block of zero bytes");
    std::shared_ptr<MemoryBlock> block(new MemoryBlock());
    block->device_ = std::move(device);
    block->size_ = sizeInBytes;
    block->memoryType_ = memoryTypeIndex;
    const VkMemoryAllocateInfo info{.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO,
                                    .allocationSize = sizeInBytes,
                                    .memoryTypeIndex = memoryTypeIndex};
    if (Status made = check(vkAllocateMemory(block->device_->handle(), &info, nullptr, &block->memory_), "vkAllocateMemory");
        !made) {
        block->memory_ = VK_NULL_HANDLE;
        return made.error();
    }
    return block;
}

MemoryBlock::~MemoryBlock() {
    if (memory_ != VK_NULL_HANDLE) vkFreeMemory(device_->handle(), memory_, nullptr);
}

std::uint64_t MemoryBlock::usedSize() const {
    std::lock_guard lock(mutex_);
    std::uint64_t used = 0;
    for (const auto& [offset, size] : ranges_) used += size;
    return used;
}

std::optional<std::uint64_t> MemoryBlock::reserve(std::uint64_t sizeInBytes, std::uint64_t alignment) {
    // Zero sizes, zero alignments and alignments that are not powers of two are refused before
    // taking the lock.
    if (sizeInBytes == 0 || alignment == 0 || (alignment & (alignment - 1)) != 0) return std::nullopt;
    std::lock_guard lock(mutex_);
    std::uint64_t candidate = 0;
    // First fit: try the start of every gap, from the beginning of the block.
    for (auto it = ranges_.begin();; ++it) {
        // Rounds up with the power-of-two mask. The check below keeps a candidate pushed past the
        // gap's end from wrapping the unsigned subtraction. Example: in a 1024-byte block with one
        // range at 0 of 100 bytes, a request for 64 bytes at alignment 256 first finds the gap
        // before offset 0 empty. The next candidate, 100, rounds up to 256, and the tail gap up to
        // 1024 fits, so 256 is returned.
        candidate = (candidate + alignment - 1) & ~(alignment - 1);
        const std::uint64_t gapEnd = it == ranges_.end() ? size_ : it->first;
        if (candidate <= gapEnd && gapEnd - candidate >= sizeInBytes) {
            ranges_.emplace(candidate, sizeInBytes);
            return candidate;
        }
        if (it == ranges_.end()) return std::nullopt;
        candidate = it->first + it->second;
    }
}

void MemoryBlock::release(std::uint64_t offset) {
    std::lock_guard lock(mutex_);
    // Erasing by key does nothing for an offset that starts no live range.
    ranges_.erase(offset);
}

}  // namespace platform::compute
