/*
 * Scale and size arithmetic for covering or fitting a box while keeping an image's aspect ratio.
 */
#include "imaging/image_sizes.h"

#include <algorithm>
#include <cmath>

namespace imaging::expanded {

double scaleThatFill(Size target, Size imageSize) {
    return std::max(target.width / imageSize.width, target.height / imageSize.height);
}

Size sizeThatFill(Size target, Size imageSize) {
    const double scale = scaleThatFill(target, imageSize);
    return {imageSize.width * scale, imageSize.height * scale};
}

Size sizeThatFits(Size box, Size imageSize, bool crop) {
    const float aspect = static_cast<float>(imageSize.width) / static_cast<float>(imageSize.height);
    const float boxWidth = static_cast<float>(box.width), boxHeight = static_cast<float>(box.height);
    // Example: a 200 × 100 image in a 100 × 100 box has a = 2 > 1; without crop it gives (100,
    // 50), with crop (200, 100).
    if ((aspect > boxWidth / boxHeight) == crop) return {std::round(aspect * boxHeight), boxHeight};
    return {boxWidth, std::round(boxWidth / aspect)};
}

}  // namespace imaging::expanded
