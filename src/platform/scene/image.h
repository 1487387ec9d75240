#pragma once
// The platform's bitmap: an immutable grid of RGBA pixels that materials and particle systems show.
// The imaging kit converts its images to it; Qt images convert at the display boundary
// (platform/scene/gl/qt_image.h). Images are shared by std::shared_ptr<const Image>; because they
// never change, the renderer caches one GPU texture per Image object.
//
// Pixels are stored row by row from the top row down, four channels per pixel (R, G, B, A),
// straight alpha. Colour channels are sRGB-encoded in both formats; a float image simply carries
// more precision (values are clamped to 0…1 when drawn).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/color.h"

namespace scene {

enum class PixelFormat { rgba8, rgba32f };

class Image {
public:
    // Null when the size is not positive or the pixel count does not match width × height × 4.
    static std::shared_ptr<const Image> fromRgba8(int width, int height, std::vector<std::uint8_t> pixels);
    static std::shared_ptr<const Image> fromRgbaFloat(int width, int height, std::vector<float> pixels);
    // An image of one colour (8-bit).
    static std::shared_ptr<const Image> filled(int width, int height, Color color);

    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }
    // Exactly one of these is non-empty, according to format().
    const std::vector<std::uint8_t>& rgba8() const { return bytes_; }
    const std::vector<float>& rgbaFloat() const { return floats_; }

    // The pixel at (x, y) as floats in 0…1 (sRGB-encoded colour, straight alpha).
    Color pixel(int x, int y) const;
    // Half the size (rounded down), each pixel the mean of a 2 × 2 block: a coarser copy. Null
    // for float images and below 2 × 2.
    std::shared_ptr<const Image> halved() const;
    // True when some pixel's alpha is below 1 (found once, at creation).
    bool hasTransparentPixels() const { return transparent_; }

    Image(int width, int height, PixelFormat format, std::vector<std::uint8_t> bytes, std::vector<float> floats);

private:
    int width_ = 0, height_ = 0;
    PixelFormat format_ = PixelFormat::rgba8;
    std::vector<std::uint8_t> bytes_;
    std::vector<float> floats_;
    bool transparent_ = false;
};

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace scene
