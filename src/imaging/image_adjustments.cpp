/*
 * Builds simple derived pictures: a solid-colour bitmap, a tinted silhouette of a bitmap, and a
 * levels-stretched Image. The bitmap functions write raw 8-bit RGBA, four bytes per pixel. The
 * enhancement builds a lazy libvips recipe in the float working format, and it keeps the input
 * when libvips throws.
 */
#include "imaging/image_adjustments.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/image_context.h"
#include "imaging/vips_runtime.h"

namespace imaging::expanded {
namespace {

// Clamps the value to 0–1 and then rounds, so 0.5 gives 127.5 and then 128.
std::uint8_t toByte(double unit) { return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0, 1.0) * 255)); }

constexpr double kLowPercent = 0.5, kHighPercent = 99.5, kMaximumGain = 3.0;

}  // namespace

Bitmap imageWithColor(Color color, Size size) {
    const long width = std::lround(size.width), height = std::lround(size.height);
    // Sides are rounded first, so a 0.4-pixel side becomes 0 and yields a null bitmap.
    if (!(width > 0 && height > 0) || width > ImageContext::kMaximumImageSide || height > ImageContext::kMaximumImageSide) {
        return {};
    }
    const std::uint8_t rgba[4] = {toByte(color.red), toByte(color.green), toByte(color.blue), toByte(color.alpha)};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) std::copy_n(rgba, 4, pixels.data() + i);
    return Bitmap(static_cast<int>(width), static_cast<int>(height), std::move(pixels));
}

Bitmap image(const Bitmap& bitmap, Color tint) {
    if (bitmap.isNull()) return {};
    const std::uint8_t r = toByte(tint.red), g = toByte(tint.green), b = toByte(tint.blue);
    const double alpha = std::clamp(tint.alpha, 0.0, 1.0);
    std::vector<std::uint8_t> pixels(bitmap.byteCount());
    const std::uint8_t* from = bitmap.data();
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r, pixels[i + 1] = g, pixels[i + 2] = b;
        pixels[i + 3] = static_cast<std::uint8_t>(std::lround(from[i + 3] * alpha));
    }
    Bitmap tinted(bitmap.width(), bitmap.height(), std::move(pixels));
    tinted.scale = bitmap.scale;
    tinted.orientation = bitmap.orientation;
    return tinted;
}

Image autoEnhancedImageFrom(const Image& image, bool enhance, bool, ImageOrientation) {
    if (image.isEmpty() || image.isEdgeClamped()) return image;
    Image result = image;
    if (enhance) {
        try {
            const vips::VImage rgba = toWorkingRgba(image.pixels());
            const vips::VImage rgb = rgba.extract_band(0, vips::VImage::option()->set("n", 3));
            const vips::VImage luma = rgb.recomb(vips::VImage::new_matrixv(3, 1, 0.2126, 0.7152, 0.0722))
                                          .round(VIPS_OPERATION_ROUND_RINT)
                                          .cast(VIPS_FORMAT_UCHAR);
            const double low = luma.percent(kLowPercent), high = luma.percent(kHighPercent);
            // Equal percentiles give gain 1, so flat images are left alone. Percentiles 100 and
            // 150 would ask for a gain of 5.1 and are capped at 3.
            const double gain = high > low ? std::min(255.0 / (high - low), kMaximumGain) : 1.0;
            if (gain > 1.0 + 1e-6) {
                // Centre the stretch on the percentiles' midpoint when the gain is capped.
                const double offset = 127.5 - gain * (low + high) / 2;
                // With percentiles 20 and 200, gain ≈ 1.42 and offset ≈ −28.3 map them to 0 and
                // 255. When capped at 3, percentiles 100 and 150 land at 52.5 and 202.5. Alpha is
                // rejoined unstretched.
                const vips::VImage stretched = rgb.linear(gain, offset);
                result = Image(stretched.bandjoin(rgba.extract_band(3))
                                   .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB)),
                               image.extent().origin());
            }
        } catch (const vips::VError& error) {
            // The error is consumed and result still holds the input, which is then moved to the
            // origin.
            takeVipsError(error);
        }
    }
    const Rect e = result.extent();
    return result.translated(-e.x, -e.y);
}

}  // namespace imaging::expanded
