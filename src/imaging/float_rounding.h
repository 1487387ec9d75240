#pragma once
// Converting integers to single-precision floats under an explicit rounding rule.

#include <cstdint>

namespace imaging {

enum class RoundingRule {
    toNearestOrEven,
    up,
    down,
    towardZero,
    awayFromZero,
    toNearestOrAwayFromZero,
};

// The nearest float to `value` for toNearestOrEven, the least float ≥ value for up and the
// greatest float ≤ value for down. The other rules are a caller error: they throw
// std::invalid_argument("Invalid rounding mode").
float floatFromInteger(std::int64_t value, RoundingRule rule);

}  // namespace imaging
