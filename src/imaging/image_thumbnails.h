#pragma once
// Thumbnails and metadata read straight from encoded picture data (outside input: unreadable
// data gives none, never an error).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "imaging/bitmap.h"
#include "imaging/image.h"
#include "imaging/image_orientation.h"

namespace imaging::expanded {

// The first picture in the data, turned upright by its EXIF orientation and reduced so that
// its longer side is at most maxPixelSize (never enlarged), as a bitmap; none when the data is
// not a picture or maxPixelSize is not positive.
std::optional<Bitmap> imageData(std::span<const std::uint8_t> data, float maxPixelSize);
// The same for a bitmap, returned as an image.
std::optional<Image> image(const Bitmap& bitmap, float maxPixelSize);

// The picture loaded and turned upright by its EXIF orientation. Auxiliary depth or disparity
// data is not read (libvips does not expose it); none when unreadable.
std::optional<Image> depthImageWithContentsOfURL(const std::filesystem::path& path);
std::optional<Image> depthImageWithData(std::span<const std::uint8_t> data);

// The EXIF orientation of the first picture mapped to a display orientation (up when the tag
// is absent); up as well when the data is missing or unreadable.
ImageOrientation imageOrientationFromExifImageData(std::span<const std::uint8_t> data);

}  // namespace imaging::expanded
