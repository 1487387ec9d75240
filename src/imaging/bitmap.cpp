/*
 * Builds Bitmaps either from a pixel vector, which is checked against 4·width·height before it is
 * taken over, or by adopting an already shared buffer as given.
 */
#include "imaging/bitmap.h"

#include <stdexcept>

namespace imaging {

Bitmap::Bitmap(int width, int height, std::vector<std::uint8_t> pixels) : width_(width), height_(height) {
    if (width < 0 || height < 0 || pixels.size() != static_cast<std::size_t>(width) * height * 4) {
        throw std::invalid_argument("Bitmap: pixel count does not match 4 x width x height");
    }
    auto owned = std::make_shared<std::vector<std::uint8_t>>(std::move(pixels));
    // Aliasing constructor: the pointer addresses the vector's bytes but owns the whole vector.
    pixels_ = std::shared_ptr<const std::uint8_t[]>(owned, owned->data());
}

Bitmap::Bitmap(int width, int height, std::shared_ptr<const std::uint8_t[]> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

}  // namespace imaging
