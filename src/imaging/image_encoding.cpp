/*
 * Encodes an Image in three steps: check it against the chosen context's limits, convert it to
 * 8-bit RGBA with toRgba8, then hand that lazy image to a per-format writer lambda that returns a
 * libvips blob. encode wraps each writer: it starts libvips and turns any VError into none.
 * takeBlob copies the blob into a byte vector and releases it. HEIF support is probed once by
 * encoding a small test image.
 */
#include "imaging/image_encoding.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "imaging/image_context.h"
#include "imaging/image_rendering.h"
#include "imaging/vips_runtime.h"

namespace imaging::expanded {
namespace {

int qualityPercent(float quality) {
    // Non-finite qualities fall back to 0.9, and the result is kept in 1–100, so 0 becomes 1 and
    // 0.854 becomes 85.
    const float q = std::isfinite(quality) ? std::clamp(quality, 0.0f, 1.0f) : 0.9f;
    return std::clamp(static_cast<int>(std::lround(q * 100)), 1, 100);
}

std::optional<EncodedData> takeBlob(VipsBlob* blob) {
    if (!blob) return std::nullopt;
    const auto* data = static_cast<const std::uint8_t*>(VIPS_AREA(blob)->data);
    EncodedData bytes(data, data + VIPS_AREA(blob)->length);
    // The bytes were copied above, so dropping the blob's reference here leaves the returned
    // vector independent of libvips.
    vips_area_unref(VIPS_AREA(blob));
    return bytes;
}

// The render's pixels as 8-bit RGBA, checked against the context's limits like a render.
std::optional<vips::VImage> rgba8For(const Image& image, bool useCPU) {
    // The flag only picks which context's limits apply; the conversion below is the same either
    // way.
    const ImageContext& context = useCPU ? ciSoftwareRendererContext() : ciContext();
    if (image.isEmpty() || image.isEdgeClamped()) return std::nullopt;
    const Size limit = context.maximumOutputImageSize();
    if (image.pixels().width() > limit.width || image.pixels().height() > limit.height) return std::nullopt;
    return toRgba8(image.pixels());
}

std::optional<EncodedData> encode(const Image& image, bool useCPU,
                                  const std::function<VipsBlob*(const vips::VImage&)>& writer) {
    startVips();
    try {
        std::optional<vips::VImage> rgba = rgba8For(image, useCPU);
        if (!rgba) return std::nullopt;
        return takeBlob(writer(*rgba));
    } catch (const vips::VError& error) {
        takeVipsError(error);
        return std::nullopt;
    }
}

vips::VImage withoutAlpha(const vips::VImage& rgba) { return rgba.extract_band(0, vips::VImage::option()->set("n", 3)); }

}  // namespace

bool heifDestinationSupported() {
    startVips();
    // This only asks whether the operation type is registered; whether its HEVC encoder works is
    // left to heifEncodingSupported.
    return vips_type_find("VipsOperation", "heifsave_buffer") != 0;
}

bool heifEncodingSupported() {
    static const bool supported = [] {
        if (!heifDestinationSupported()) return false;
        // A 16 × 16 opaque sRGB image of value 128 in each band; a successful encode of it marks
        // HEIF as usable for the rest of the process.
        const vips::VImage sample = (vips::VImage::black(16, 16, vips::VImage::option()->set("bands", 3)) + 128)
                                        .cast(VIPS_FORMAT_UCHAR)
                                        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
        return heifRepresentationWithCompressionQuality(Image(sample), 0.9f, nullptr, false).has_value();
    }();
    return supported;
}

std::optional<EncodedData> pngRepresentationUseCPU(const Image& image, bool useCPU) {
    return encode(image, useCPU, [](const vips::VImage& rgba) { return rgba.pngsave_buffer(); });
}

std::optional<EncodedData> tiffRepresentationUseCPU(const Image& image, bool useCPU) {
    // The 8-bit image is ignored here, but encode still builds it first, so the empty,
    // edge-clamped and size checks apply to TIFF as well.
    return encode(image, useCPU, [&](const vips::VImage&) {
        // From the working format, not the 8-bit render, so float results keep their precision.
        const vips::VImage wide = (toWorkingRgba(image.pixels()) * 257.0)
                                      .round(VIPS_OPERATION_ROUND_RINT)
                                      .cast(VIPS_FORMAT_USHORT)
                                      .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16));
        return wide.tiffsave_buffer(vips::VImage::option()->set("compression", VIPS_FOREIGN_TIFF_COMPRESSION_NONE));
    });
}

std::optional<EncodedData> jpegRepresentationWithCompressionQuality(const Image& image, float quality,
                                                                    const Image*, bool useCPU) {
    return encode(image, useCPU, [&](const vips::VImage& rgba) {
        return withoutAlpha(rgba).jpegsave_buffer(vips::VImage::option()->set("Q", qualityPercent(quality)));
    });
}

std::optional<EncodedData> heifRepresentationWithCompressionQuality(const Image& image, float quality,
                                                                    const Image*, bool useCPU) {
    // Checked up front, so a libvips without the writer returns none without building the recipe.
    if (!heifDestinationSupported()) return std::nullopt;
    return encode(image, useCPU, [&](const vips::VImage& rgba) {
        return rgba.heifsave_buffer(vips::VImage::option()
                                        ->set("Q", qualityPercent(quality))
                                        ->set("compression", VIPS_FOREIGN_HEIF_COMPRESSION_HEVC));
    });
}

std::optional<EncodedData> imageDataRepresentation(const Image& image, long type, const Image* disparityImage,
                                                   float compressionQualityJPG, bool useCPU) {
    switch (type) {
        case 0: return jpegRepresentationWithCompressionQuality(image, compressionQualityJPG, disparityImage, useCPU);
        case 1: return pngRepresentationUseCPU(image, useCPU);
        case 2: return tiffRepresentationUseCPU(image, useCPU);
        case 3: return heifRepresentationWithCompressionQuality(image, compressionQualityJPG, disparityImage, useCPU);
        // Unknown type codes, negatives included, give none without rendering.
        default: return std::nullopt;
    }
}

}  // namespace imaging::expanded
