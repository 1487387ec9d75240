/*
 * Places textures into one host-visible memory block held by the pool. The block is sized from the
 * device's memory needs for the requested texture and is recreated whenever that size changes.
 * textureWithDescriptor is where every request lands; texture() only fills in a fixed RGBA
 * descriptor for it.
 */
#include "imaging/gpu/uq_mtl_texture_pool.h"

#include <fmt/core.h>

namespace imaging {

using platform::compute::Image2D;
using platform::compute::MemoryBlock;

std::shared_ptr<Image2D> UQMTLTexturePool::texture(std::uint32_t width, std::uint32_t height,
                                                   const UQMetalContext& context, int /*textureType*/) {
    if (width == 0 || height == 0) return nullptr;
    const UQMTLTextureDescriptor descriptor{.pixelFormat = PixelFormat::rgba8Unorm,
                                            .width = width,
                                            .height = height,
                                            .mipmapped = false,
                                            .usage = textureUsageShaderRead | textureUsageShaderWrite};
    return textureWithDescriptor(descriptor, context);
}

std::shared_ptr<Image2D> UQMTLTexturePool::textureWithDescriptor(const UQMTLTextureDescriptor& descriptor,
                                                                 const UQMetalContext& context) {
    const std::shared_ptr<platform::compute::Device> device = context.device();
    // Mipmapped descriptors are refused.
    if (!device || descriptor.mipmapped) return nullptr;
    // The heap size comes from the device's reported needs for this descriptor, not from width ×
    // height × 4.
    const auto needs = Image2D::memoryNeeds(device, descriptor.image2D());
    if (!needs) {
        fmt::print(stderr, "UQMTLTexturePool: {}\n", needs.error().description());
        return nullptr;
    }
    const UQMTLHeapDescriptor wanted{.size = needs->size};
    // Heaps are compared by size alone, so two descriptors that need the same number of bytes
    // share one heap whatever their formats.
    if (!heap_ || !heapDescriptor_ || heapDescriptor_->size != wanted.size) {
        // The descriptor is replaced and the old heap released before allocating. If allocation
        // then fails, heap_ stays null and the next request tries again.
        heapDescriptor_ = wanted;
        heap_.reset();
        // Shared storage: host-visible and coherent where the device lets textures live there.
        const auto type = device->memoryTypeIndex(needs->memoryTypeBits, 0,
                                                  VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
        if (!type) return nullptr;
        auto heap = MemoryBlock::create(device, wanted.size, *type);
        if (!heap) {
            fmt::print(stderr, "UQMTLTexturePool: {}\n", heap.error().description());
            return nullptr;
        }
        heap_ = std::move(*heap);
    }
    auto texture = Image2D::createInBlock(device, descriptor.image2D(), heap_);
    // A failed placement, for example while the heap's earlier texture is still alive, gives null
    // without logging.
    return texture ? std::move(*texture) : nullptr;
}

void UQMTLTexturePool::clear() {
    heap_.reset();
    heapDescriptor_.reset();
}

}  // namespace imaging
