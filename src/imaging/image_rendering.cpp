/*
 * Renders images through one of two lazily created contexts into RGBA bitmaps, and turns a render
 * into a new libvips image via an ARGB byte buffer. imageFromCIImage is the single render path:
 * the pixel-buffer functions call it with scale 1 and orientation up, then reshuffle the bytes and
 * attach caller metadata.
 */
#include "imaging/image_rendering.h"

#include <vector>

#include "imaging/vips_runtime.h"

namespace imaging::expanded {

const ImageContext& ciContext() {
    // A function-local static is built once, on the first call, and C++ makes that initialisation
    // thread-safe; later calls return the same context.
    static const ImageContext context(ImageContextOptions{.useSoftwareRenderer = false,
                                                          .cacheIntermediates = false,
                                                          .workingFormat = WorkingFormat::rgbaFloat32,
                                                          .workingColorSpace = "sRGB",
                                                          .outputColorSpace = "sRGB"});
    return context;
}

const ImageContext& ciSoftwareRendererContext() {
    static const ImageContext context(ImageContextOptions{.useSoftwareRenderer = true, .cacheIntermediates = false});
    return context;
}

std::optional<Bitmap> imageFromCIImage(const Image& image, double scale, ImageOrientation orientation,
                                       bool useSoftwareRenderer) {
    const ImageContext& context = useSoftwareRenderer ? ciSoftwareRendererContext() : ciContext();
    std::optional<Bitmap> bitmap = context.render(image);
    if (!bitmap) return std::nullopt;
    bitmap->scale = scale;
    bitmap->orientation = orientation;
    return bitmap;
}

std::optional<Image> imageRenderedToPixelBufferWithOptions(const Image& image, const ImageProperties* properties,
                                                           bool useCPU) {
    const std::optional<Bitmap> rgba = imageFromCIImage(image, 1.0, ImageOrientation::up, useCPU);
    if (!rgba) return std::nullopt;
    // The buffer holds A, R, G, B per pixel.
    std::vector<std::uint8_t> argb(rgba->byteCount());
    const std::uint8_t* from = rgba->data();
    for (std::size_t i = 0; i < argb.size(); i += 4) {
        // Per 4-byte pixel, R G B A becomes A R G B: byte 3 moves to 0 and bytes 0–2 move up by
        // one.
        argb[i] = from[i + 3], argb[i + 1] = from[i], argb[i + 2] = from[i + 1], argb[i + 3] = from[i + 2];
    }
    VipsImage* buffer = vips_image_new_from_memory_copy(argb.data(), argb.size(), rgba->width(), rgba->height(), 4,
                                                        VIPS_FORMAT_UCHAR);
    if (!buffer) {
        // Clearing the libvips error buffer keeps this failure's message out of a later, unrelated
        // error.
        vips_error_clear();
        return std::nullopt;
    }
    // STEAL hands the new image's reference to the VImage, which releases it when destroyed.
    const vips::VImage overBuffer(buffer, vips::STEAL);
    // Bands 1–3 (R, G, B) followed by band 0 (A) rebuild RGBA order over the ARGB buffer, tagged
    // as sRGB.
    vips::VImage pixels = vips::VImage::bandjoin({overBuffer.extract_band(1, vips::VImage::option()->set("n", 3)),
                                                  overBuffer.extract_band(0)})
                              .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    if (properties) {
        // Each property becomes a string metadata field on the result.
        for (const auto& [key, value] : *properties) pixels.set(key.c_str(), value.c_str());
    }
    return Image(std::move(pixels));
}

std::optional<Image> imageRenderedWithOptions(const Image& image, const ImageProperties* properties, bool useCPU) {
    return imageRenderedToPixelBufferWithOptions(image, properties, useCPU);
}

}  // namespace imaging::expanded
