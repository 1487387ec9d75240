#pragma once
// A picture decoded into 8-bit RGBA with premultiplied alpha (internal to the geometry kit).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace uq3d_detail {

struct RGBABitmap {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, bytes R, G, B, A per pixel
    std::string error;                 // why there is no bitmap; empty on success
};

// Decodes any picture libvips reads (grey, RGB, with or without alpha, 8 or 16 bits).
RGBABitmap loadRGBABitmap(const std::filesystem::path& file);

}  // namespace uq3d_detail
