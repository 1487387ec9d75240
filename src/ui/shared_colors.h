#pragma once
// The interface's named colours. Those that stand for a desktop colour follow the running theme
// (light or dark), so they are resolved against the palette in use each time something is drawn
// rather than stored.

#include <QColor>
#include <QPalette>

namespace ui {

enum class SharedColor {
    lightText,                  // white at 60 %: text on dark fills
    darkText,                   // black
    label,                      // the theme's window text
    secondaryLabel,             // the theme's placeholder text
    tertiaryLabel,              // window text at 30 %
    quaternaryLabel,            // window text at 18 %
    translucentWhite,           // white at 20 %
    white,                      // white
    systemBackground,           // the theme's window colour
    secondarySystemBackground,  // the theme's alternate base
    tertiarySystemBackground,   // the theme's base
    separator,                  // the theme's mid colour
    link,                       // the theme's link colour
    systemGray2,                // a neutral grey, lighter on light themes
    accent,                     // the theme's highlight
};

// The colour against `palette`.
QColor sharedColor(SharedColor name, const QPalette& palette);
// The colour against the application's current palette.
QColor sharedColor(SharedColor name);

// True when the palette's window colour is dark (a dark theme).
bool isDarkPalette(const QPalette& palette);

// A new opaque colour with red, green and blue each uniform in [0, 1] (k · 2⁻⁵³, k uniform in
// 0 … 2⁵³), in sRGB. Each call draws afresh.
QColor randomColor();

}  // namespace ui
