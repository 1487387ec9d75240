#pragma once
// Picture orientations: the display orientation of a bitmap and the TIFF/EXIF
// orientation tag (1–8), with the tables between them.

#include <cstdint>

#include "imaging/image_geometry.h"

namespace imaging {

enum class ImageOrientation : int {
    up = 0,
    down = 1,
    left = 2,
    right = 3,
    upMirrored = 4,
    downMirrored = 5,
    leftMirrored = 6,
    rightMirrored = 7,
};

namespace expanded {

// TIFF/EXIF tag 1–8 → orientation: 1→up, 2→upMirrored, 3→down, 4→downMirrored, 5→leftMirrored,
// 6→right, 7→rightMirrored, 8→left; anything else → up.
ImageOrientation tiffOrientationToImageOrientation(std::int64_t tiffOrientation);

// Orientation → TIFF/EXIF tag, the inverse of the table above; values outside 0–7 → 1.
std::int32_t imageOrientationToTiffOrientation(std::int64_t orientation);
// The same table, under the name image-property code uses.
std::int32_t CGImagePropertyOrientation(std::int64_t orientation);

// The transform that re-orients an image of `size` for a state: 1 rotates +90°, 2 −90°, 3 180°,
// 4 mirrors x, 5 mirrors y. With `translate`, a translation applied first keeps the result in
// the positive quadrant. Identity for other states or an empty size.
AffineTransform transformForState(std::int64_t state, Size imageSize, bool translate);

}  // namespace expanded
}  // namespace imaging
