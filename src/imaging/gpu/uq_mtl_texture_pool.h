#pragma once
// Textures placed in one GPU heap (a device memory block) that is kept between requests.
//
// The heap is sized for exactly one texture of the last requested size. A request of the same
// size reuses it; another size replaces it (textures made from the old heap keep it alive until
// they go). A texture is placed in the heap only where there is room, so while one texture of
// the heap lives, the next request of that size gets none. Not for use from several threads
// at once.

#include <cstdint>
#include <memory>
#include <optional>

#include "imaging/gpu/uq_metal_context.h"
#include "imaging/gpu/uq_mtl_texture.h"
#include "platform/compute/image2d.h"
#include "platform/compute/memory_block.h"

namespace imaging {

enum class StorageMode {
    shared,  // host-visible, coherent memory where the device offers it for textures
};

enum class CPUCacheMode {
    defaultCache,
};

struct UQMTLHeapDescriptor {
    std::uint64_t size = 0;  // bytes
    StorageMode storageMode = StorageMode::shared;
    CPUCacheMode cpuCacheMode = CPUCacheMode::defaultCache;
};

class UQMTLBaseTexturePool {
public:
    virtual ~UQMTLBaseTexturePool() = default;
};

class UQMTLTexturePool : public UQMTLBaseTexturePool {
public:
    // A width × height texture (pixel format 70, one level, shader read and write) from the
    // heap; none when a side is 0 (the heap is left alone), when there is no device or no room.
    // `textureType` is accepted and not used.
    std::shared_ptr<platform::compute::Image2D> texture(std::uint32_t width, std::uint32_t height,
                                                        const UQMetalContext& context, int textureType);
    // A texture of the descriptor from the heap; none when it cannot be placed.
    std::shared_ptr<platform::compute::Image2D> textureWithDescriptor(const UQMTLTextureDescriptor& descriptor,
                                                                      const UQMetalContext& context);
    // Drops the heap and its descriptor.
    void clear();

    const std::shared_ptr<platform::compute::MemoryBlock>& heap() const { return heap_; }
    void setHeap(std::shared_ptr<platform::compute::MemoryBlock> heap) { heap_ = std::move(heap); }
    // The descriptor the current heap was made from.
    const std::optional<UQMTLHeapDescriptor>& heapDescriptor() const { return heapDescriptor_; }

private:
    std::optional<UQMTLHeapDescriptor> heapDescriptor_;
    std::shared_ptr<platform::compute::MemoryBlock> heap_;
};

}  // namespace imaging
