#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace marstime {

// A 128-bit universally unique identifier (RFC 4122).
class Uuid {
public:
    Uuid() = default;  // the nil UUID
    explicit Uuid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    // A new version-4 (random) identifier; cheap and safe to call from any thread.
    static Uuid random();

    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }
    bool isNil() const;
    // Lower-case 8-4-4-4-12 hex form.
    std::string toString() const;

    friend auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace marstime
