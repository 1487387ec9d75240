#pragma once
// Text styles, as the views name them, derived from the desktop's default font so that they
// follow the user's font size setting.

#include <QFont>

namespace platform::ui {

enum class TextStyle {
    body,         // the default font size s
    subheadline,  // 0.9 s
    title2,       // 1.4 s
    largeTitle,   // 2 s
};

// Size relative to the desktop's default font.
double textStyleScale(TextStyle style);

// The font of `style` derived from `base` (normally the application font), bold when asked.
QFont font(TextStyle style, const QFont& base, bool bold = false);
// The same from the application's current font.
QFont font(TextStyle style, bool bold = false);

}  // namespace platform::ui
