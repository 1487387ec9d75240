/*
 * Maps between the display orientation enum and the TIFF/EXIF orientation tag in both directions,
 * and builds the affine transform that re-orients an image of a given size for a numbered state.
 * The tag conversions are plain lookups, one a switch and one an array indexed by the enum's
 * integer value, so a round trip such as tag 6 → right → 6 comes back unchanged.
 */
#include "imaging/image_orientation.h"

#include <numbers>

namespace imaging::expanded {

ImageOrientation tiffOrientationToImageOrientation(std::int64_t tiffOrientation) {
    switch (tiffOrientation) {
        case 2: return ImageOrientation::upMirrored;
        case 3: return ImageOrientation::down;
        case 4: return ImageOrientation::downMirrored;
        case 5: return ImageOrientation::leftMirrored;
        case 6: return ImageOrientation::right;
        case 7: return ImageOrientation::rightMirrored;
        case 8: return ImageOrientation::left;
        // Tag 1 and any value outside 2–8, including 0 and negatives, all give up.
        default: return ImageOrientation::up;
    }
}

std::int32_t imageOrientationToTiffOrientation(std::int64_t orientation) {
    constexpr std::int32_t table[] = {1, 3, 8, 6, 2, 4, 5, 7};
    // The bounds check keeps out-of-range values from indexing past the table; they fall back to
    // tag 1.
    return orientation >= 0 && orientation < 8 ? table[orientation] : 1;
}

std::int32_t CGImagePropertyOrientation(std::int64_t orientation) {
    return imageOrientationToTiffOrientation(orientation);
}

AffineTransform transformForState(std::int64_t state, Size size, bool translate) {
    // A zero side would leave no sensible shift, so an empty size gets no re-orientation at all.
    if (size.width == 0 || size.height == 0) return AffineTransform::identity();
    const double w = size.width, h = size.height;
    AffineTransform base;
    Point shift;
    switch (state) {
        case 1: base = AffineTransform::rotation(std::numbers::pi / 2), shift = {0, -h}; break;
        case 2: base = AffineTransform::rotation(-std::numbers::pi / 2), shift = {-w, 0}; break;
        case 3: base = AffineTransform::rotation(std::numbers::pi), shift = {-w, -h}; break;
        case 4: base = AffineTransform::scale(-1, 1), shift = {-w, 0}; break;
        case 5: base = AffineTransform::scale(1, -1), shift = {0, -h}; break;
        default: return AffineTransform::identity();
    }
    // translatedBefore applies the shift first, so it is measured in the source image's
    // coordinates.
    return translate ? base.translatedBefore(shift.x, shift.y) : base;
}

}  // namespace imaging::expanded
