/*
 * Turns a stored raw integer back into a Rover, rejecting unknown values.
 */
#include "widget/rover.h"

namespace widget {

std::optional<Rover> roverFromRawValue(long long raw) {
    // The range check comes before the cast, so no out-of-range value becomes a Rover.
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<Rover>(raw);
}

}  // namespace widget
