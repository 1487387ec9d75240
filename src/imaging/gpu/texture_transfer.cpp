/*
 * Moves pixels between CPU bitmaps and 8-bit GPU textures through host-visible staging buffers.
 * encodeUpload and encodeReadback only record copies into a caller's command buffer, so the caller
 * must commit and wait before bitmapFromReadback may read the staging memory. textureFromBitmap
 * and bitmapFromTexture each wrap one of these in its own command buffer, committing it and
 * blocking until it completes. For BGRA textures the CPU side swaps red and blue in both
 * directions.
 */
#include "imaging/gpu/texture_transfer.h"

#include <cstring>
#include <vector>

namespace imaging {
namespace {

using platform::compute::Buffer;
using platform::compute::ComputeError;
using platform::compute::Image2D;
using platform::compute::Result;
using platform::compute::Status;

bool isBgra(const Image2D& texture) { return texture.format() == VK_FORMAT_B8G8R8A8_UNORM; }

// An empty Status means success. Anything but the two 8-bit formats is refused, because the byte
// arithmetic below assumes 4 bytes per pixel.
Status checkKitFormat(const Image2D& texture, const char* operation) {
    if (texture.format() == VK_FORMAT_R8G8B8A8_UNORM || isBgra(texture)) return {};
    return ComputeError::other(operation, "the texture is not in an 8-bit RGBA or BGRA format");
}

// Swaps red and blue in place (RGBA ↔ BGRA).
void swapRedAndBlue(std::uint8_t* pixels, std::size_t bytes) {
    // Steps one 4-byte pixel at a time and trades bytes 0 and 2, so R,G,B,A = 10,20,30,40 becomes
    // 30,20,10,40. Applying it twice restores the input. Callers pass width × height × 4 bytes.
    for (std::size_t i = 0; i < bytes; i += 4) std::swap(pixels[i], pixels[i + 2]);
}

}  // namespace

Status encodeUpload(platform::compute::CommandBuffer& commandBuffer, const Bitmap& bitmap,
                    const std::shared_ptr<Image2D>& texture) {
    // The format is checked before the size, so a texture of another format reports the format
    // error even when the sizes also differ.
    if (Status kit = checkKitFormat(*texture, "upload a bitmap"); !kit) return kit;
    // The casts compare the bitmap's int sides with the texture's unsigned ones.
    if (bitmap.isNull() || static_cast<std::uint32_t>(bitmap.width()) != texture->width() ||
        static_cast<std::uint32_t>(bitmap.height()) != texture->height()) {
        return ComputeError::other("upload a bitmap", "the bitmap and the texture differ in size");
    }
    // The staging buffer is exactly byteCount() bytes and is filled by the CPU before the copy is
    // recorded.
    Result<std::shared_ptr<Buffer>> staging = Buffer::create(commandBuffer.device(), bitmap.byteCount(), 0);
    if (!staging) return staging.error();
    auto* bytes = static_cast<std::uint8_t*>((*staging)->contents());
    std::memcpy(bytes, bitmap.data(), bitmap.byteCount());
    // The swap works on the staging copy, so the caller's bitmap is left unchanged.
    if (isBgra(*texture)) swapRedAndBlue(bytes, bitmap.byteCount());
    // Only records the copy. The texture holds the pixels once the command buffer has run.
    commandBuffer.copyBufferToImage(*staging, texture);
    return {};
}

Result<std::shared_ptr<Buffer>> encodeReadback(platform::compute::CommandBuffer& commandBuffer,
                                               const std::shared_ptr<Image2D>& texture) {
    if (Status kit = checkKitFormat(*texture, "read back a texture"); !kit) return kit.error();
    Result<std::shared_ptr<Buffer>> staging =
        Buffer::create(commandBuffer.device(), std::uint64_t{texture->width()} * texture->height() * 4, 0);
    if (!staging) return staging;
    // The buffer returned below holds the pixels only after the command buffer completes.
    commandBuffer.copyImageToBuffer(texture, *staging);
    return staging;
}

Bitmap bitmapFromReadback(const Buffer& staging, const Image2D& texture) {
    // Reads width × height × 4 bytes, so it takes the staging rows as tightly packed 4-byte
    // pixels.
    const std::size_t bytes = std::size_t{texture.width()} * texture.height() * 4;
    const auto* from = static_cast<const std::uint8_t*>(staging.contents());
    // Copies out of the staging memory, so the swap below leaves the staging buffer as the GPU
    // wrote it.
    std::vector<std::uint8_t> pixels(from, from + bytes);
    if (isBgra(texture)) swapRedAndBlue(pixels.data(), bytes);
    return Bitmap(static_cast<int>(texture.width()), static_cast<int>(texture.height()), std::move(pixels));
}

Result<std::shared_ptr<Image2D>> textureFromBitmap(const platform::compute::CommandQueue& queue, const Bitmap& bitmap,
                                                   PixelFormat format, unsigned usage) {
    // An empty bitmap is refused before any texture is made. The size match is checked later, in
    // encodeUpload.
    if (bitmap.isNull()) return ComputeError::other("upload a bitmap", "the bitmap is empty");
    const UQMTLTextureDescriptor descriptor{.pixelFormat = format,
                                            .width = static_cast<std::uint32_t>(bitmap.width()),
                                            .height = static_cast<std::uint32_t>(bitmap.height()),
                                            .usage = usage};
    Result<std::shared_ptr<Image2D>> texture = Image2D::create(queue.device(), descriptor.image2D());
    if (!texture) return texture;
    auto commandBuffer = queue.commandBuffer();
    if (!commandBuffer) return commandBuffer.error();
    if (Status encoded = encodeUpload(**commandBuffer, bitmap, *texture); !encoded) return encoded.error();
    // Commit and then wait. The wait blocks this thread, which keeps the staging buffer alive
    // until the copy has executed.
    if (Status committed = (*commandBuffer)->commit(); !committed) return committed.error();
    if (Status done = (*commandBuffer)->waitUntilCompleted(); !done) return done.error();
    return texture;
}

Result<Bitmap> bitmapFromTexture(const platform::compute::CommandQueue& queue, const std::shared_ptr<Image2D>& texture) {
    auto commandBuffer = queue.commandBuffer();
    if (!commandBuffer) return commandBuffer.error();
    Result<std::shared_ptr<Buffer>> staging = encodeReadback(**commandBuffer, texture);
    if (!staging) return staging.error();
    if (Status committed = (*commandBuffer)->commit(); !committed) return committed.error();
    if (Status done = (*commandBuffer)->waitUntilCompleted(); !done) return done.error();
    // The staging buffer is read only after the wait has confirmed completion.
    return bitmapFromReadback(**staging, *texture);
}

}  // namespace imaging
