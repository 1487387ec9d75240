#pragma once
// Scaling, turning, cropping and re-orienting images. Every operation that says "to the origin"
// translates its result by minus its extent's origin, so the extent starts at (0, 0).

#include <cstdint>
#include <optional>

#include "imaging/bitmap.h"
#include "imaging/image.h"
#include "imaging/image_orientation.h"

namespace imaging::expanded {

// Uniform scale, to the origin. Lanczos 3 (libvips' resampler for every scale in this kit).
Image imageScale(const Image& image, double scale);
// Scale by (scaleW, scaleH), to the origin.
Image imageScaleW(const Image& image, double scaleW, double scaleH);
// Lanczos scale by the factor with aspect ratio 1, the origin scaled along (not moved to zero).
Image imageLanczosScale(const Image& image, float scale);

// Content modes 1 (fit: min of the two ratios) and 2 (fill: max) to `size` from the extent;
// imageLanczosScale when `useLanczos`, else imageScale. Any other mode throws
// std::invalid_argument("Unsupported content mode: <mode>").
Image imageScaleToSize(const Image& image, Size size, long contentMode, bool useLanczos);
// The same for a bitmap, the ratios taken from its size: imageWithUIImage, then imageScale;
// none when the bitmap has no pixels. Throws like imageScaleToSize.
std::optional<Image> image(const Bitmap& bitmap, Size size, long contentMode);

// Turned clockwise by `degrees`, to the origin. Quarter turns are exact; other angles
// resample bilinearly and leave the corners transparent.
Image rotatedWithAngle(const Image& image, double degrees);

// The rectangle measured from the top-left of the extent (y down), moved to the origin.
Image imageCrop(const Image& image, const Rect& fromTopLeft);

// The image re-oriented for a display orientation (states 3, 1, 2, 5, 5, 4, 4 for orientations
// 1–7 through transformForState with translation); unchanged for up.
Image image(const Image& image, ImageOrientation orientation);

// The image extended without bound by repeating its edge pixels.
Image imageByClampingToExtent(const Image& image);

// An image of the bitmap's pixels; none for no bitmap or one without pixels.
std::optional<Image> imageWithUIImage(const std::optional<Bitmap>& bitmap);

}  // namespace imaging::expanded
