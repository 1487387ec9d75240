#pragma once
// Pictures from outside decoded at a bounded size, for showing (the file preview) or as
// textures (inside model packages). The header is checked against the picture limits
// (picture_limits.h) before any pixel is decoded; the pixels are then decoded as a stream, shrunk
// while they are decoded where the format allows (JPEG, WebP, HEIF, SVG), reduced to fit, and
// turned upright by the orientation tag as they are written into one buffer of the final size.
// Nothing is decoded whole, so libvips needs no temporary file and memory holds little more
// than the result.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace imaging {

// How each pixel's four bytes are laid out.
enum class PixelLayout {
    rgba,                  // R, G, B, A, not premultiplied (Bitmap)
    premultipliedArgb32,   // QImage::Format_ARGB32_Premultiplied: B, G, R, A in memory, premultiplied
};

struct DecodedPicture {
    int width = 0, height = 0;                 // upright
    std::shared_ptr<std::uint8_t[]> pixels;    // rows of 4·width bytes, top to bottom
    std::string refusal;                       // a sentence saying why there are no pixels
    bool cancelled = false;                    // stopped because `cancelled` was set

    bool ok() const { return pixels != nullptr; }
};

// The picture in the file, or in `bytes` (SVG is refused from memory), decoded so that neither
// side is longer than `maxSide` (never enlarged). Setting *cancelled stops the decoding soon.
DecodedPicture decodeFittedPicture(const std::filesystem::path& file, int maxSide, PixelLayout layout,
                                   const std::atomic<bool>* cancelled = nullptr);
DecodedPicture decodeFittedPicture(std::span<const std::uint8_t> bytes, int maxSide, PixelLayout layout,
                                   const std::atomic<bool>* cancelled = nullptr);

}  // namespace imaging
