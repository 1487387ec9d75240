#pragma once
// Displayable images: the kit's hand-over to Qt. Everything before this point is libvips;
// everything shown on screen is a QImage at device pixel ratio 1.

#include <string_view>

#include <QImage>

#include "imaging/bitmap.h"
#include "imaging/image.h"

namespace imaging {

// A QImage sharing the bitmap's pixels (no copy); a null QImage for a null bitmap.
QImage toQImage(const Bitmap& bitmap);

// The shipped "questionmark" placeholder (resources/imaging/questionmark.svg), rendered once per
// process; a plain grey square if the resource itself is missing.
QImage questionmarkImage();

// The whole extent rendered with sharedImageContext(); the questionmark when nothing renders.
QImage viewImage(const Image& image);

// viewImage(bundleImage(name, type)).
QImage bundleViewImage(std::string_view name, std::string_view type);

}  // namespace imaging
