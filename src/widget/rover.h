#pragma once
// The rover a widget instance follows. The raw values are stored with every widget
// instance and must never be renumbered.

#include <optional>
#include <string_view>

namespace widget {

enum class Rover : int {
    unspecified = 0,  // never configured: shows Perseverance
    opportunity = 1,
    curiosity = 2,
    perseverance = 3,
};

constexpr int rawValue(Rover rover) { return static_cast<int>(rover); }
// std::nullopt for values outside 0..3 (outside input: report it, never cast it).
std::optional<Rover> roverFromRawValue(long long raw);

}  // namespace widget
