#include "imaging/image_context.h"

#include <cstdio>

#include <glib.h>

#include "imaging/vips_runtime.h"

namespace imaging {

ImageContext::ImageContext(ImageContextOptions options) : options_(std::move(options)) { startVips(); }

const ImageContext& sharedImageContext() {
    static const ImageContext context(ImageContextOptions{.workingFormat = WorkingFormat::rgbaFloat32});
    return context;
}

vips::VImage toRgba8(const vips::VImage& pixels) {
    vips::VImage im = pixels;
    const VipsInterpretation interpretation = im.interpretation();
    const bool colour = interpretation == VIPS_INTERPRETATION_sRGB || interpretation == VIPS_INTERPRETATION_RGB16 ||
                        interpretation == VIPS_INTERPRETATION_B_W || interpretation == VIPS_INTERPRETATION_GREY16 ||
                        interpretation == VIPS_INTERPRETATION_CMYK || interpretation == VIPS_INTERPRETATION_scRGB ||
                        interpretation == VIPS_INTERPRETATION_LAB || interpretation == VIPS_INTERPRETATION_XYZ;
    // Grey stays grey (its bands are widened below) so float results of the kit's own colour
    // arithmetic, which keep their sRGB or B_W label, are not converted twice.
    if (colour && interpretation != VIPS_INTERPRETATION_sRGB && interpretation != VIPS_INTERPRETATION_B_W) {
        im = im.colourspace(VIPS_INTERPRETATION_sRGB);
    }
    if (im.format() == VIPS_FORMAT_USHORT) {
        im = (im / 257.0).round(VIPS_OPERATION_ROUND_RINT).cast(VIPS_FORMAT_UCHAR);
    } else if (im.format() != VIPS_FORMAT_UCHAR) {
        im = im.round(VIPS_OPERATION_ROUND_RINT).cast(VIPS_FORMAT_UCHAR);
    }
    switch (im.bands()) {
        case 1: im = vips::VImage::bandjoin({im, im, im}).bandjoin_const({255}); break;
        case 2: {
            vips::VImage grey = im.extract_band(0);
            im = vips::VImage::bandjoin({grey, grey, grey, im.extract_band(1)});
            break;
        }
        case 3: im = im.bandjoin_const({255}); break;
        case 4: break;
        default: im = im.extract_band(0, vips::VImage::option()->set("n", 4)); break;
    }
    return im.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

std::optional<Bitmap> ImageContext::render(const Image& image) const {
    if (image.isEmpty() || image.isEdgeClamped()) return std::nullopt;
    const vips::VImage& pixels = image.pixels();
    if (pixels.width() > kMaximumImageSide || pixels.height() > kMaximumImageSide) return std::nullopt;
    try {
        vips::VImage rgba = toRgba8(pixels);
        std::size_t length = 0;
        void* memory = rgba.write_to_memory(&length);
        if (!memory) return std::nullopt;
        std::shared_ptr<const std::uint8_t[]> owned(static_cast<const std::uint8_t*>(memory),
                                                    [](const std::uint8_t* p) { g_free(const_cast<std::uint8_t*>(p)); });
        if (length != static_cast<std::size_t>(rgba.width()) * rgba.height() * 4) return std::nullopt;
        return Bitmap(rgba.width(), rgba.height(), std::move(owned));
    } catch (const vips::VError& error) {
        std::fprintf(stderr, "imaging: render failed: %s\n", takeVipsError(error).c_str());
        return std::nullopt;
    }
}

}  // namespace imaging
