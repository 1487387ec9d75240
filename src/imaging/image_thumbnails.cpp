/*
 * Produces reduced bitmaps and images from encoded data or bitmaps, upright images from files or
 * data, and the EXIF orientation of encoded data. Loading goes through image_loading and turning
 * upright through libvips autorot. Failures detected here give none, or up for the orientation,
 * rather than an exception.
 */
#include "imaging/image_thumbnails.h"

#include <algorithm>
#include <cmath>

#include "imaging/fitted_picture.h"
#include "imaging/image_context.h"
#include "imaging/image_loading.h"
#include "imaging/image_rendering.h"
#include "imaging/vips_runtime.h"

namespace imaging::expanded {
namespace {

std::optional<Image> upright(const Image& loaded) {
    if (loaded.isEmpty()) return std::nullopt;
    try {
        // A libvips error is caught and its message taken; the caller sees only none.
        return Image(loaded.pixels().autorot());
    } catch (const vips::VError& error) {
        takeVipsError(error);
        return std::nullopt;
    }
}

std::optional<Image> fitted(const Image& picture, float maxPixelSize) {
    // The negated test also rejects NaN. Example: a 1000 × 500 picture with maxPixelSize 200
    // scales by 0.2 to 200 × 100; with 2000 the scale is 2 and the picture is returned as is.
    if (!(maxPixelSize > 0) || picture.isEmpty()) return std::nullopt;
    const Size size = picture.extent().size();
    const double scale = maxPixelSize / std::max(size.width, size.height);
    return scale < 1 ? picture.scaled(static_cast<float>(scale)) : picture;
}

}  // namespace

std::optional<Bitmap> imageData(std::span<const std::uint8_t> data, float maxPixelSize) {
    // Written as a negation so that NaN and anything below 1 are refused.
    if (!(maxPixelSize >= 1) || data.empty()) return std::nullopt;
    // Decoded as a stream into the reduced size: data from outside never decodes whole.
    const int side = maxPixelSize < float(ImageContext::kMaximumImageSide) ? int(maxPixelSize) : ImageContext::kMaximumImageSide;
    DecodedPicture decoded = decodeFittedPicture(data, side, PixelLayout::rgba);
    if (!decoded.ok()) return std::nullopt;
    return Bitmap(decoded.width, decoded.height, std::shared_ptr<const std::uint8_t[]>(std::move(decoded.pixels)));
}

std::optional<Image> image(const Bitmap& bitmap, float maxPixelSize) {
    if (bitmap.isNull()) return std::nullopt;
    std::optional<Image> thumbnail = fitted(imageFromBitmap(bitmap), maxPixelSize);
    if (!thumbnail) return std::nullopt;
    // Rendered, as a thumbnail read back from encoded data would be.
    std::optional<Bitmap> rendered = imageFromCIImage(*thumbnail, 1.0, ImageOrientation::up, false);
    if (!rendered) return std::nullopt;
    return imageFromBitmap(*rendered);
}

std::optional<Image> depthImageWithContentsOfURL(const std::filesystem::path& path) {
    return upright(loadImageFile(path).image);
}

std::optional<Image> depthImageWithData(std::span<const std::uint8_t> data) { return upright(loadImageData(data).image); }

ImageOrientation imageOrientationFromExifImageData(std::span<const std::uint8_t> data) {
    const Image picture = loadImageData(data).image;
    if (picture.isEmpty()) return ImageOrientation::up;
    int tag = 1;
    // A type of 0 means the header has no orientation field, which leaves tag 1 and so up; a
    // failed read keeps 1 as well.
    if (picture.pixels().get_typeof(VIPS_META_ORIENTATION) != 0) {
        try {
            tag = picture.pixels().get_int(VIPS_META_ORIENTATION);
        } catch (const vips::VError& error) {
            takeVipsError(error);
        }
    }
    return tiffOrientationToImageOrientation(tag);
}

}  // namespace imaging::expanded
