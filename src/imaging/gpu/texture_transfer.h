#pragma once
// Moving pictures between the CPU and GPU textures: a Bitmap (8-bit RGBA rows) into a texture
// of the kit's 8-bit formats and back. BGRA textures are swizzled on the way, so the bitmap is
// always RGBA.

#include <memory>

#include "imaging/bitmap.h"
#include "imaging/gpu/uq_mtl_texture.h"
#include "platform/compute/buffer.h"
#include "platform/compute/command_buffer.h"
#include "platform/compute/command_queue.h"
#include "platform/compute/compute_error.h"

namespace imaging {

// Records the copy of the bitmap into the texture (same size) into the command buffer; the
// returned staging buffer is kept alive by the command buffer.
platform::compute::Status encodeUpload(platform::compute::CommandBuffer& commandBuffer, const Bitmap& bitmap,
                                       const std::shared_ptr<platform::compute::Image2D>& texture);

// Records the copy of the texture into a new staging buffer, to be read with bitmapFromReadback
// once the command buffer has completed.
platform::compute::Result<std::shared_ptr<platform::compute::Buffer>> encodeReadback(
    platform::compute::CommandBuffer& commandBuffer, const std::shared_ptr<platform::compute::Image2D>& texture);
Bitmap bitmapFromReadback(const platform::compute::Buffer& staging, const platform::compute::Image2D& texture);

// A new texture of the bitmap's size and pixels, uploaded and waited for.
platform::compute::Result<std::shared_ptr<platform::compute::Image2D>> textureFromBitmap(
    const platform::compute::CommandQueue& queue, const Bitmap& bitmap, PixelFormat format,
    unsigned usage = textureUsageShaderRead | textureUsageShaderWrite);

// The texture's pixels, read back and waited for.
platform::compute::Result<Bitmap> bitmapFromTexture(const platform::compute::CommandQueue& queue,
                                                    const std::shared_ptr<platform::compute::Image2D>& texture);

}  // namespace imaging
