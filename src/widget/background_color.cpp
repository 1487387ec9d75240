/*
 * Turns a stored raw number into a background choice and rejects anything outside 0 to 7.
 */
#include "widget/background_color.h"

namespace widget {

std::optional<BackgroundColor> backgroundColorFromRawValue(long long raw) {
    if (raw < 0 || raw > 7) return std::nullopt;
    return static_cast<BackgroundColor>(raw);
}

}  // namespace widget
