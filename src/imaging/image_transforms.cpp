/*
 * Scales, turns, crops and re-orients images, most results moved by toOrigin so that their extent
 * starts at (0, 0). Content-mode scale factors come from contentModeScale, which throws for any
 * mode other than 1 or 2 before any image work is done.
 */
#include "imaging/image_transforms.h"

#include <algorithm>
#include <numbers>
#include <stdexcept>
#include <string>

#include "imaging/image_loading.h"

namespace imaging::expanded {
namespace {

Image toOrigin(const Image& image) {
    const Rect e = image.extent();
    // Empty and edge-clamped images are returned as they are, without a translation.
    return image.isEmpty() || image.isEdgeClamped() ? image : image.translated(-e.x, -e.y);
}

// The fit (1) or fill (2) ratio; the error text is part of the contract.
double contentModeScale(Size size, Size imageSize, long contentMode) {
    const double sx = size.width / imageSize.width, sy = size.height / imageSize.height;
    switch (contentMode) {
        // Example: a 400 × 400 image to 200 × 100 gives sx 0.5 and sy 0.25; fit picks 0.25, fill
        // 0.5.
        case 1: return std::min(sx, sy);
        case 2: return std::max(sx, sy);
        default: throw std::invalid_argument("Unsupported content mode: " + std::to_string(contentMode));
    }
}

}  // namespace

Image imageScale(const Image& image, double scale) { return toOrigin(image.scaledBy(scale, scale)); }

Image imageScaleW(const Image& image, double scaleW, double scaleH) { return toOrigin(image.scaledBy(scaleW, scaleH)); }

// Unlike imageScale, no toOrigin step follows.
Image imageLanczosScale(const Image& image, float scale) { return image.scaledBy(scale, scale); }

Image imageScaleToSize(const Image& image, Size size, long contentMode, bool useLanczos) {
    const double scale = contentModeScale(size, image.extent().size(), contentMode);
    return useLanczos ? imageLanczosScale(image, static_cast<float>(scale)) : imageScale(image, scale);
}

std::optional<Image> image(const Bitmap& bitmap, Size size, long contentMode) {
    // The scale is computed before conversion, so an unsupported mode throws even for a bitmap
    // without pixels.
    const double scale = contentModeScale(size, {double(bitmap.width()), double(bitmap.height())}, contentMode);
    std::optional<Image> converted = imageWithUIImage(bitmap);
    if (!converted) return std::nullopt;
    return imageScale(*converted, scale);
}

Image rotatedWithAngle(const Image& image, double degrees) {
    // Degrees are negated and converted to radians before the rotation.
    return toOrigin(image.transformed(AffineTransform::rotation(-degrees * std::numbers::pi / 180)));
}

Image imageCrop(const Image& image, const Rect& r) {
    // The rectangle comes with y down but is cropped with y up; extent height 100 and r = (10, 20,
    // 30, 40) give flippedY = 100 − 20 − 40 = 40.
    const double flippedY = image.extent().height - r.y - r.height;
    return image.cropped({r.x, flippedY, r.width, r.height}).translated(-r.x, -flippedY);
}

Image image(const Image& image, ImageOrientation orientation) {
    constexpr int states[] = {0, 3, 1, 2, 5, 5, 4, 4};
    const int index = static_cast<int>(orientation);
    // Values outside 0–7 use state 0, which transformForState treats as identity.
    const int state = index >= 0 && index < 8 ? states[index] : 0;
    return image.transformed(transformForState(state, image.extent().size(), true));
}

Image imageByClampingToExtent(const Image& image) { return image.clampedToExtent(); }

std::optional<Image> imageWithUIImage(const std::optional<Bitmap>& bitmap) {
    if (!bitmap || bitmap->isNull()) return std::nullopt;
    return imageFromBitmap(*bitmap);
}

}  // namespace imaging::expanded
