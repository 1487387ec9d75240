#pragma once
// The background a widget instance is drawn on. The raw values are stored with every
// widget instance and must never be renumbered; what each draws is in entry_style.h.

#include <optional>

namespace widget {

enum class BackgroundColor : int {
    unspecified = 0,  // never configured: the system background
    red = 1,
    blue = 2,
    green = 3,
    orange = 4,
    white = 5,
    darkGray = 6,
    background = 7,  // the system background, light or dark with the appearance
};

constexpr int rawValue(BackgroundColor color) { return static_cast<int>(color); }
// std::nullopt for values outside 0..7 (outside input: report it, never cast it).
std::optional<BackgroundColor> backgroundColorFromRawValue(long long raw);

}  // namespace widget
