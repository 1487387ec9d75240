/*
 * Runs an image-processor kernel over one extent. Each input is cropped, rendered and uploaded as
 * a texture. The kernel records its passes after those uploads in one command buffer, the readback
 * of the output is recorded last, and the buffer is committed and waited for once. Any failure
 * returns none, with the reason in *error when a pointer is given.
 */
#include "imaging/gpu/image_processor_kernel.h"

#include <cmath>

#include "imaging/gpu/texture_transfer.h"
#include "imaging/image_context.h"
#include "imaging/image_loading.h"

namespace imaging {
namespace {

using platform::compute::Image2D;
using platform::compute::Result;

// Leaves *error alone when the caller passed null, so every failure path can return through here.
std::optional<Image> failed(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return std::nullopt;
}

Result<std::shared_ptr<Image2D>> newTexture(const std::shared_ptr<platform::compute::Device>& device, std::uint32_t width,
                                            std::uint32_t height) {
    const UQMTLTextureDescriptor descriptor{.pixelFormat = PixelFormat::rgba8Unorm, .width = width, .height = height};
    return Image2D::create(device, descriptor.image2D());
}

}  // namespace

std::optional<Image> applyImageProcessor(ImageProcessorFunction process, const UQMetalContext& context, const Rect& extent,
                                         const std::vector<Image>& inputs, const KernelArguments& arguments,
                                         std::string* error) {
    const auto device = context.device();
    const auto queue = context.commandQueue();
    if (!device || !queue) return failed(error, "no Vulkan device with a compute queue");
    if (extent.isEmpty() || extent.isInfinite()) return failed(error, "the kernel's extent is empty or unbounded");
    const double side = device->info().maxImageDimension2D;
    // The extent is compared after rounding, as the size is taken below: a width of 4096.4 on a
    // 4096 device passes and gives a 4096-wide texture.
    if (std::round(extent.width) > side || std::round(extent.height) > side) {
        return failed(error, "the kernel's extent is larger than the device's textures");
    }
    // An extent thinner than half a pixel rounds to 0; the max keeps the texture at least 1 pixel
    // on that side.
    const auto width = static_cast<std::uint32_t>(std::max(1.0, std::round(extent.width)));
    const auto height = static_cast<std::uint32_t>(std::max(1.0, std::round(extent.height)));

    auto commandBuffer = queue->commandBuffer();
    if (!commandBuffer) return failed(error, commandBuffer.error().description());
    std::vector<ImageProcessorInput> inputTextures;
    for (const Image& input : inputs) {
        // An input texture is sized by what its cropped part renders, which may differ from the
        // output, so its region comes from the part's own extent.
        const Image part = input.cropped(extent);
        const std::optional<Bitmap> pixels = sharedImageContext().render(part);
        if (!pixels) return failed(error, "an input image renders nothing over the kernel's extent");
        auto texture = newTexture(device, static_cast<std::uint32_t>(pixels->width()),
                                  static_cast<std::uint32_t>(pixels->height()));
        if (!texture) return failed(error, texture.error().description());
        if (auto uploaded = encodeUpload(**commandBuffer, *pixels, *texture); !uploaded) {
            return failed(error, uploaded.error().description());
        }
        inputTextures.push_back({*texture, part.extent()});
    }
    auto outputTexture = newTexture(device, width, height);
    if (!outputTexture) return failed(error, outputTexture.error().description());

    const ImageProcessorOutput output{*outputTexture, commandBuffer->get(), extent};
    // The kernel sets *error itself or leaves it empty; nothing is committed when it declines.
    if (!process(inputTextures, arguments, output, error)) return std::nullopt;
    auto staging = encodeReadback(**commandBuffer, *outputTexture);
    if (!staging) return failed(error, staging.error().description());
    if (auto committed = (*commandBuffer)->commit(); !committed) return failed(error, committed.error().description());
    if (auto done = (*commandBuffer)->waitUntilCompleted(); !done) return failed(error, done.error().description());
    // The read-back bitmap starts at the origin, so translating by the extent's corner puts the
    // result back over the requested region.
    return imageFromBitmap(bitmapFromReadback(**staging, **outputTexture)).translated(extent.x, extent.y);
}

}  // namespace imaging
