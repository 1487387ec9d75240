/*
 * Applies a named style, simple, grayscale or emboss, to a libvips-backed image or to a QImage.
 * Both paths end in restyle, which splits the working RGBA image into colour, alpha and luminance,
 * builds new colour bands and puts the original alpha back. The QImage path copies its pixels into
 * a Bitmap, styles that image and renders it back. simple returns the input untouched.
 */
#include "imaging/picture_style.h"

#include <algorithm>
#include <cstdio>

#include "imaging/display_image.h"
#include "imaging/image_context.h"
#include "imaging/image_loading.h"
#include "imaging/vips_runtime.h"

namespace imaging {
namespace {

// Rec. 709 luma weights.
vips::VImage luminance(const vips::VImage& rgb) {
    // A one-row matrix of three weights collapses the three colour bands into one luminance band.
    return rgb.recomb(vips::VImage::new_matrixv(3, 1, 0.2126, 0.7152, 0.0722));
}

vips::VImage restyle(const vips::VImage& source, PictureStyle style, float argument) {
    const vips::VImage rgba = toWorkingRgba(source);
    // Bands 0–2 are the colour and band 3 the alpha of the working RGBA image.
    const vips::VImage rgb = rgba.extract_band(0, vips::VImage::option()->set("n", 3));
    const vips::VImage alpha = rgba.extract_band(3);
    const vips::VImage luma = luminance(rgb);
    vips::VImage styled;
    if (style == PictureStyle::grayscale) {
        styled = vips::VImage::bandjoin({luma, luma, luma});
    } else {
        // Light from the top-left: bright where luminance rises towards the bottom-right.
        const vips::VImage kernel = vips::VImage::new_matrixv(3, 3, -1.0, -1.0, 0.0, -1.0, 0.0, 1.0, 0.0, 1.0, 1.0);
        const vips::VImage relief = luma.conv(kernel, vips::VImage::option()->set("precision", VIPS_PRECISION_FLOAT)) + 128.0;
        // With argument 0.25 the result is 75% original colour and 25% relief; values outside 0–1
        // are clamped.
        const double mix = std::clamp(static_cast<double>(argument), 0.0, 1.0);
        styled = rgb * (1.0 - mix) + vips::VImage::bandjoin({relief, relief, relief}) * mix;
    }
    return styled.bandjoin(alpha).copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

}  // namespace

std::optional<PictureStyle> pictureStyleNamed(std::string_view name) {
    if (name == "simple") return PictureStyle::simple;
    if (name == "grayscale") return PictureStyle::grayscale;
    if (name == "emboss") return PictureStyle::emboss;
    return std::nullopt;
}

std::string_view pictureStyleName(PictureStyle style) {
    switch (style) {
        case PictureStyle::simple: return "simple";
        case PictureStyle::grayscale: return "grayscale";
        case PictureStyle::emboss: return "emboss";
    }
    return "simple";
}

Image applyPictureStyle(const Image& image, PictureStyle style, float argument) {
    // Edge-clamped images also come back unstyled.
    if (image.isEmpty() || image.isEdgeClamped() || style == PictureStyle::simple) return image;
    try {
        return Image(restyle(image.pixels(), style, argument), image.extent().origin());
    } catch (const vips::VError& error) {
        std::fprintf(stderr, "imaging: picture style %s failed: %s\n", pictureStyleName(style).data(),
                     takeVipsError(error).c_str());
        // A libvips failure is logged and leaves the image unstyled instead of failing the caller.
        return image;
    }
}

QImage applyPictureStyle(const QImage& image, PictureStyle style, float argument) {
    if (image.isNull() || style == PictureStyle::simple) return image;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba.width()) * rgba.height() * 4);
    for (int y = 0; y < rgba.height(); ++y) {
        // Rows are copied one at a time because a QImage scanline may carry padding beyond width ×
        // 4 bytes.
        std::copy_n(rgba.constScanLine(y), rgba.width() * 4, pixels.data() + static_cast<std::size_t>(y) * rgba.width() * 4);
    }
    const Image styled = applyPictureStyle(imageFromBitmap(Bitmap(rgba.width(), rgba.height(), std::move(pixels))),
                                           style, argument);
    if (auto bitmap = sharedImageContext().render(styled)) {
        QImage result = toQImage(*bitmap);
        // The input's device pixel ratio is kept so the result displays at the same size.
        result.setDevicePixelRatio(image.devicePixelRatio());
        return result;
    }
    return image;
}

}  // namespace imaging
