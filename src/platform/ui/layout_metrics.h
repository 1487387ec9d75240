#pragma once
// The spacing the views use when they ask for "the default" margin or spacing.

namespace platform::ui {

inline constexpr int defaultPadding = 16;  // points on each side of a padded element
inline constexpr int defaultSpacing = 8;   // points between the children of a stack

}  // namespace platform::ui
