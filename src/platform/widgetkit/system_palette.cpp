/*
 * Maps each standard and semantic colour to fixed RGB values, taking the dark variant only for
 * ColorScheme::dark and the light one for any other scheme.
 */
#include "platform/widgetkit/system_palette.h"

namespace platform::widgetkit {

QColor standardColor(StandardColor color, ColorScheme scheme) {
    const bool dark = scheme == ColorScheme::dark;
    switch (color) {
    case StandardColor::red: return dark ? QColor(255, 69, 58) : QColor(255, 59, 48);
    case StandardColor::blue: return dark ? QColor(10, 132, 255) : QColor(0, 122, 255);
    case StandardColor::green: return dark ? QColor(48, 209, 88) : QColor(52, 199, 89);
    case StandardColor::orange: return dark ? QColor(255, 159, 10) : QColor(255, 149, 0);
    }
    // Reached only for a value outside the enumerators, such as an integer cast to the enum, since
    // every listed case returns.
    return Qt::magenta;
}

QColor semanticColor(SemanticColor color, ColorScheme scheme) {
    const bool dark = scheme == ColorScheme::dark;
    switch (color) {
    case SemanticColor::systemBackground: return dark ? QColor(0, 0, 0) : QColor(255, 255, 255);
    case SemanticColor::secondarySystemBackground: return dark ? QColor(28, 28, 30) : QColor(242, 242, 247);
    // In the light scheme this matches systemBackground, pure white.
    case SemanticColor::tertiarySystemBackground: return dark ? QColor(44, 44, 46) : QColor(255, 255, 255);
    case SemanticColor::label: return dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    }
    return Qt::magenta;
}

}  // namespace platform::widgetkit
