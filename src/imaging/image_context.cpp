/*
 * Turns an Image's lazy libvips pixels into 8-bit RGBA bitmaps and supplies the two
 * band-normalising conversions that other code uses. Both toRgba8 and toWorkingRgba first bring
 * colour interpretations to sRGB, then rescale samples and pad or trim them to four bands labelled
 * sRGB. render adds size checks and copies the evaluated result into a Bitmap that owns libvips's
 * buffer.
 */
#include "imaging/image_context.h"

#include <cstdio>

#include <glib.h>

#include "imaging/vips_runtime.h"

namespace imaging {

// libvips is started here, so any context, including the shared one, has it running before render
// is called.
ImageContext::ImageContext(ImageContextOptions options) : options_(std::move(options)) { startVips(); }

const ImageContext& sharedImageContext() {
    static const ImageContext context(ImageContextOptions{.workingFormat = WorkingFormat::rgbaFloat32});
    return context;
}

namespace {

// Colour sources become sRGB; grey stays grey (widened in fourBands) so the kit's own float
// results, which keep their sRGB or B_W label, are not converted twice.
vips::VImage toSrgb(const vips::VImage& pixels) {
    const VipsInterpretation interpretation = pixels.interpretation();
    switch (interpretation) {
        case VIPS_INTERPRETATION_RGB16:
        case VIPS_INTERPRETATION_GREY16:
        case VIPS_INTERPRETATION_CMYK:
        case VIPS_INTERPRETATION_scRGB:
        case VIPS_INTERPRETATION_LAB:
        case VIPS_INTERPRETATION_XYZ:
            return pixels.colourspace(VIPS_INTERPRETATION_sRGB);
        default:
            return pixels;
    }
}

// Grey, grey + alpha, RGB and RGBA (extra bands dropped) as four bands, opaque where alpha is missing.
vips::VImage fourBands(const vips::VImage& im, double opaque) {
    switch (im.bands()) {
        case 1: return vips::VImage::bandjoin({im, im, im}).bandjoin_const({opaque});
        case 2: {
            const vips::VImage grey = im.extract_band(0);
            return vips::VImage::bandjoin({grey, grey, grey, im.extract_band(1)});
        }
        case 3: return im.bandjoin_const({opaque});
        case 4: return im;
        default: return im.extract_band(0, vips::VImage::option()->set("n", 4));
    }
}

vips::VImage labelledSrgb(const vips::VImage& im) {
    return im.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

}  // namespace

vips::VImage toRgba8(const vips::VImage& pixels) {
    vips::VImage im = toSrgb(pixels);
    if (im.format() == VIPS_FORMAT_USHORT) {
        // 16-bit samples are divided by 257, so 65535 maps to 255; 32768 gives 127.5, which RINT
        // rounds to 128.
        im = (im / 257.0).round(VIPS_OPERATION_ROUND_RINT).cast(VIPS_FORMAT_UCHAR);
    } else if (im.format() != VIPS_FORMAT_UCHAR) {
        im = im.round(VIPS_OPERATION_ROUND_RINT).cast(VIPS_FORMAT_UCHAR);  // cast clamps to 0–255
    }
    return labelledSrgb(fourBands(im, 255));
}

vips::VImage toWorkingRgba(const vips::VImage& pixels) {
    vips::VImage im = toSrgb(pixels);
    // Unlike toRgba8, nothing is rounded here: 16-bit values become fractional floats on the 0–255
    // scale.
    if (im.format() == VIPS_FORMAT_USHORT) im = im / 257.0;
    return labelledSrgb(fourBands(im.cast(VIPS_FORMAT_FLOAT), 255));
}

std::optional<Bitmap> ImageContext::render(const Image& image) const {
    // This is checked before touching pixels, since an edge-clamped image has no finite raster to
    // evaluate.
    if (image.isEmpty() || image.isEdgeClamped()) return std::nullopt;
    const vips::VImage& pixels = image.pixels();
    if (pixels.width() > kMaximumImageSide || pixels.height() > kMaximumImageSide) return std::nullopt;
    try {
        vips::VImage rgba = toRgba8(pixels);
        std::size_t length = 0;
        void* memory = rgba.write_to_memory(&length);
        if (!memory) return std::nullopt;
        // The shared_ptr takes ownership at once, so the buffer is freed with g_free on every
        // later return, including the length mismatch below.
        std::shared_ptr<const std::uint8_t[]> owned(static_cast<const std::uint8_t*>(memory),
                                                    [](const std::uint8_t* p) { g_free(const_cast<std::uint8_t*>(p)); });
        if (length != static_cast<std::size_t>(rgba.width()) * rgba.height() * 4) return std::nullopt;
        return Bitmap(rgba.width(), rgba.height(), std::move(owned));
    } catch (const vips::VError& error) {
        // Unlike the encoders, a render failure is logged to stderr before returning nothing.
        std::fprintf(stderr, "imaging: render failed: %s\n", takeVipsError(error).c_str());
        return std::nullopt;
    }
}

}  // namespace imaging
