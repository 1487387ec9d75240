#pragma once
// Picture files that lie about their size: a small valid picture whose header is changed to
// claim another size. Readers that check limits read only the header before refusing.

#include <cstdint>
#include <string>

// `png` (a whole PNG file) with its header claiming width × height pixels, checksum mended.
std::string pngClaiming(std::string png, std::uint32_t width, std::uint32_t height);
