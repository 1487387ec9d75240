#pragma once
// A rendered picture: 8-bit RGBA pixels, not premultiplied, rows top to bottom, 4·width bytes
// per row. This is what the kit hands to screens and GPU uploads; the pixels are immutable and
// shared between copies, so a Bitmap is cheap to pass by value.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/image_orientation.h"

namespace imaging {

class Bitmap {
public:
    Bitmap() = default;
    // Takes the pixels; `pixels.size()` must be 4·width·height.
    Bitmap(int width, int height, std::vector<std::uint8_t> pixels);
    // Wraps pixels owned elsewhere (e.g. a libvips buffer); `owner` keeps them alive.
    Bitmap(int width, int height, std::shared_ptr<const std::uint8_t[]> pixels);

    bool isNull() const { return !pixels_ || width_ <= 0 || height_ <= 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t bytesPerRow() const { return static_cast<std::size_t>(width_) * 4; }
    std::size_t byteCount() const { return bytesPerRow() * static_cast<std::size_t>(height_); }
    const std::uint8_t* data() const { return pixels_.get(); }
    const std::shared_ptr<const std::uint8_t[]>& sharedData() const { return pixels_; }
    // The RGBA of one pixel; (0, 0) is the top-left.
    const std::uint8_t* pixel(int x, int y) const { return data() + y * bytesPerRow() + x * 4; }

    // Display scale (points to pixels) and the orientation a viewer should apply.
    double scale = 1.0;
    ImageOrientation orientation = ImageOrientation::up;

private:
    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<const std::uint8_t[]> pixels_;
};

}  // namespace imaging
