#pragma once
// What a picture from outside (a file to preview, a landmark picture, a texture in a model
// package, uq-scope's input) may decode to, checked on its header before any pixel is decoded.
// A refusal is one sentence naming the limit, e.g. "10000 × 10000 pixels × 8 bands of 32-bit
// floats is 3.2 GB, more than the 1 GB a picture may decode to".

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "imaging/vips.h"

namespace imaging {

// width × height × bands × bytes per sample, as the picture's samples decode.
inline constexpr std::int64_t kMaximumDecodedBytes = 1'000'000'000;
// Colour channels, alpha included: CMYK with alpha is the most a picture needs.
inline constexpr int kMaximumBands = 5;
// Most pictures decode as a stream, a few rows at a time. Some cannot: interlaced PNGs,
// progressive JPEGs (their coefficients, 2 bytes a sample), HEIF, GIF and WebP pictures decode
// whole, and a TIFF a strip or tile at a time. What they hold at once is limited further, so that
// showing the largest accepted picture stays within what a desktop program may take.
inline constexpr std::int64_t kMaximumBytesDecodedAtOnce = 256'000'000;

// Where a picture's bytes are: a file or memory.
struct PictureBytes {
    const std::filesystem::path* file = nullptr;
    std::span<const std::uint8_t> memory;
};

// Why a picture with this header (opened from `bytes`) is refused, or none. The pixel count is
// held to kMaximumDecodedPixels (vips_runtime.h) too.
std::optional<std::string> pictureRefusal(const vips::VImage& header, const PictureBytes& bytes);

// "3.2 GB", "800 MB", "1 GB": decimal units, at most one decimal.
std::string byteSizeText(double bytes);

}  // namespace imaging
