#pragma once
// Size arithmetic for fitting pictures into boxes.

#include "imaging/image_geometry.h"

namespace imaging::expanded {

// max(target w / image w, target h / image h): the scale at which the image covers the target.
double scaleThatFill(Size target, Size imageSize);
// The image size times scaleThatFill.
Size sizeThatFill(Size target, Size imageSize);

// In single precision, with a = image w / image h: when (a > box w / box h) equals `crop`, the
// result is (round(a × box h), box h), otherwise (box w, round(box w / a)). Without crop the
// image fits inside the box; with crop it covers it.
Size sizeThatFits(Size box, Size imageSize, bool crop);

}  // namespace imaging::expanded
