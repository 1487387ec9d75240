/*
 * Makes random version-4 UUIDs from a per-thread 64-bit Mersenne Twister, tests them for nil,
 * prints them as hyphenated hex, and hashes them by folding their two 8-byte halves together.
 */
#include "platform/foundation/uuid.h"

#include <cstring>
#include <random>

namespace platform {

Uuid Uuid::random() {
    // One generator per thread, seeded from the system's entropy: no locking on the hot path.
    thread_local std::mt19937_64 generator{[] {
        std::random_device device;
        // Eight draws from the entropy source feed seed_seq, so the generator starts from more
        // seed state than a single 32-bit value gives.
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    Uuid u;
    std::uint64_t hi = generator(), lo = generator();
    // The halves are copied in the machine's byte order; any order serves, since all 128 bits are
    // random before the two marks below.
    std::memcpy(u.bytes_.data(), &hi, 8);
    std::memcpy(u.bytes_.data() + 8, &lo, 8);
    // Byte 6 keeps its low nibble under a high nibble of 4, and byte 8's top two bits become 10,
    // so a drawn 0xFF there turns into 0xBF.
    u.bytes_[6] = static_cast<std::uint8_t>((u.bytes_[6] & 0x0f) | 0x40);  // version 4
    u.bytes_[8] = static_cast<std::uint8_t>((u.bytes_[8] & 0x3f) | 0x80);  // RFC 4122 variant
    return u;
}

bool Uuid::isNil() const {
    for (auto b : bytes_)
        if (b) return false;
    return true;
}

std::string Uuid::toString() const {
    static const char* hex = "0123456789ABCDEF";
    std::string s;
    s.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        // Hyphens go before bytes 4, 6, 8 and 10, giving groups of 4, 2, 2, 2 and 6 bytes: 32 hex
        // digits plus 4 hyphens fill the 36 reserved.
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += hex[bytes_[i] >> 4];
        s += hex[bytes_[i] & 0xf];
    }
    return s;
}

}  // namespace platform

std::size_t std::hash<platform::Uuid>::operator()(const platform::Uuid& u) const noexcept {
    std::uint64_t a, b;
    std::memcpy(&a, u.bytes().data(), 8);
    std::memcpy(&b, u.bytes().data() + 8, 8);
    // Multiplying the second half by the odd constant spreads its bits before the XOR, so a UUID
    // whose two halves are equal does not hash to 0.
    return static_cast<std::size_t>(a ^ (b * 0x9E3779B97F4A7C15ull));
}
