/*
 * Takes the default round-to-nearest conversion and, for up or down, moves it one float toward the
 * required side when it landed on the wrong side of the exact value.
 */
#include "imaging/float_rounding.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace imaging {

float floatFromInteger(std::int64_t value, RoundingRule rule) {
    // The conversion itself rounds to nearest-even; long double holds every int64 exactly.
    const float nearest = static_cast<float>(value);
    const long double exact = static_cast<long double>(value);
    switch (rule) {
        case RoundingRule::toNearestOrEven: return nearest;
        case RoundingRule::up:
            // For 16777217 (2^24+1), the nearest float is 16777216, which is below the exact
            // value, so up steps to 16777218, the next float.
            return static_cast<long double>(nearest) < exact ? std::nextafter(nearest, std::numeric_limits<float>::infinity())
                                                             : nearest;
        case RoundingRule::down:
            return static_cast<long double>(nearest) > exact ? std::nextafter(nearest, -std::numeric_limits<float>::infinity())
                                                             : nearest;
        default: throw std::invalid_argument("Invalid rounding mode");
    }
}

}  // namespace imaging
