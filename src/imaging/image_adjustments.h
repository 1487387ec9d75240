#pragma once
// Colour fills, tinting and automatic enhancement.

#include <optional>

#include "imaging/bitmap.h"
#include "imaging/image.h"
#include "imaging/image_orientation.h"

namespace imaging {

// A colour with components 0–1, not premultiplied.
struct Color {
    double red = 0, green = 0, blue = 0, alpha = 1;
};

namespace expanded {

// A bitmap of the size (rounded to whole pixels) filled with the colour; a null bitmap for an
// empty size.
Bitmap imageWithColor(Color color, Size size);

// The bitmap's silhouette in the tint colour: every pixel takes the tint's RGB, with alpha =
// the pixel's alpha × the tint's alpha. An opaque picture therefore becomes a solid rectangle.
Bitmap image(const Bitmap& bitmap, Color tint);

// An automatic adjustment, moved to the origin. With `enhance`, a levels stretch: the 0.5 % and
// 99.5 % luminance percentiles are mapped to black and white with one gain for all channels
// (capped at 3×, so hues stay and flat pictures are left alone). Red-eye correction needs face
// detection, which the kit does not have: `redEye` changes nothing, and `orientation` (used by
// face detection only) is accepted and ignored.
Image autoEnhancedImageFrom(const Image& image, bool enhance, bool redEye, ImageOrientation orientation);

}  // namespace expanded
}  // namespace imaging
