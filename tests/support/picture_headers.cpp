/*
 * Rewrites the width and height in a PNG's IHDR chunk and recomputes that chunk's bitwise CRC-32,
 * so the altered header still verifies.
 */
#include "picture_headers.h"

namespace {

std::uint32_t crc32(const std::string& bytes, std::size_t from, std::size_t length) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = from; i < from + length; ++i) {
        crc ^= static_cast<std::uint8_t>(bytes[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

}  // namespace

std::string pngClaiming(std::string png, std::uint32_t width, std::uint32_t height) {
    // The IHDR chunk follows the 8-byte signature: length, type, width, height, …, checksum.
    putBigEndian(png, 16, width);
    putBigEndian(png, 20, height);
    // The checksum covers the 4-byte type at offset 12 plus the 13 data bytes, 17 bytes in all,
    // and sits right after them at 12 + 17 = 29; the input must hold at least 33 bytes.
    putBigEndian(png, 29, crc32(png, 12, 17));
    return png;
}
