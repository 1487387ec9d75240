/*
 * Builds and reads immutable RGBA images held in one of two buffers, bytes for rgba8 or floats for
 * rgba32f. The factories check size and element count before calling the public constructor, which
 * checks nothing itself but scans alpha once so hasTransparentPixels is a lookup. halved and
 * filled return through fromRgba8, so their output is checked the same way.
 */
#include "platform/scene/image.h"

#include <algorithm>
#include <cmath>

namespace scene {

Image::Image(int width, int height, PixelFormat format, std::vector<std::uint8_t> bytes, std::vector<float> floats)
    : width_(width), height_(height), format_(format), bytes_(std::move(bytes)), floats_(std::move(floats)) {
    // Alpha is every fourth element from index 3; the scan stops at the first value below full
    // (255 or 1.0), and an empty buffer leaves the flag false.
    for (std::size_t i = 3; i < bytes_.size() && !transparent_; i += 4) transparent_ = bytes_[i] < 255;
    for (std::size_t i = 3; i < floats_.size() && !transparent_; i += 4) transparent_ = floats_[i] < 1;
}

namespace {
bool validSize(int w, int h, std::size_t count) {
    // Sizes are multiplied as size_t so large dimensions do not overflow int.
    return w > 0 && h > 0 && count == static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}
// Clamps to 0…1, then rounds to nearest: 0.5 gives 127.5, which lround makes 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
}  // namespace

ImagePtr Image::fromRgba8(int w, int h, std::vector<std::uint8_t> pixels) {
    if (!validSize(w, h, pixels.size())) return nullptr;
    return std::make_shared<const Image>(w, h, PixelFormat::rgba8, std::move(pixels), std::vector<float>{});
}

ImagePtr Image::halved() const {
    // Odd sizes drop the last column or row: a 5 × 3 image becomes 2 × 1, built from its first 4 ×
    // 2 pixels.
    const int w = width_ / 2, h = height_ / 2;
    if (format_ != PixelFormat::rgba8 || w < 1 || h < 1) return nullptr;
    std::vector<std::uint8_t> out(std::size_t(w) * std::size_t(h) * 4);
    const auto at = [&](int x, int y, int c) { return int(bytes_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4 + std::size_t(c)]); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                out[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + std::size_t(c)] =
                    std::uint8_t((at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c) + 2) / 4);
    return fromRgba8(w, h, std::move(out));
}

ImagePtr Image::fromRgbaFloat(int w, int h, std::vector<float> pixels) {
    if (!validSize(w, h, pixels.size())) return nullptr;
    return std::make_shared<const Image>(w, h, PixelFormat::rgba32f, std::vector<std::uint8_t>{}, std::move(pixels));
}

ImagePtr Image::filled(int w, int h, Color c) {
    if (w <= 0 || h <= 0) return nullptr;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const std::uint8_t v[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = v[i % 4];
    return fromRgba8(w, h, std::move(px));
}

Color Image::pixel(int x, int y) const {
    // Out-of-range coordinates give Color::clear() instead of reading outside the buffer.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    if (format_ == PixelFormat::rgba8)
        return {bytes_[i] / 255.0f, bytes_[i + 1] / 255.0f, bytes_[i + 2] / 255.0f, bytes_[i + 3] / 255.0f};
    return {floats_[i], floats_[i + 1], floats_[i + 2], floats_[i + 3]};
}

}  // namespace scene
