#pragma once
// A random (version 4) UUID: the identity of records that have no natural key.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class Uuid {
public:
    Uuid() = default;  // the nil UUID, all zero
    static Uuid random();

    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }
    bool isNil() const;
    std::string toString() const;  // upper-case 8-4-4-4-12 form

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace platform

template <>
struct std::hash<platform::Uuid> {
    std::size_t operator()(const platform::Uuid& u) const noexcept;
};
