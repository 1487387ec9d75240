/*
 * Makes random version-4 UUIDs and prints them. random draws two 64-bit values from a per-thread
 * Mersenne Twister, lays them out big-endian into sixteen bytes, and then sets the version and
 * variant bits.
 */
#include "marstime/uuid.h"

#include <fmt/core.h>

#include <random>

namespace marstime {

namespace {

std::mt19937_64& threadEngine() {
    // One engine per thread: no locking, and each is seeded from the system's entropy.
    thread_local std::mt19937_64 engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return engine;
}

}  // namespace

Uuid Uuid::random() {
    auto& engine = threadEngine();
    std::array<std::uint8_t, 16> bytes;
    const std::uint64_t high = engine();
    const std::uint64_t low = engine();
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<std::uint8_t>(high >> (56 - 8 * i));
        bytes[8 + i] = static_cast<std::uint8_t>(low >> (56 - 8 * i));
    }
    // The high nibble of byte 6 becomes 4, so toString's third group always starts with 4. Byte
    // 8's top bits become 10, so the fourth group starts with 8, 9, a or b.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Uuid(bytes);
}

bool Uuid::isNil() const {
    for (auto byte : bytes_)
        if (byte != 0) return false;
    return true;
}

std::string Uuid::toString() const {
    const auto& b = bytes_;
    return fmt::format(
        "{:02x}{:02x}{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-"
        "{:02x}{:02x}{:02x}{:02x}{:02x}{:02x}",
        b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
        b[14], b[15]);
}

}  // namespace marstime
