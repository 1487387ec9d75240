#pragma once
// The platform's standard and semantic colours, resolved for a colour scheme.

#include "platform/widgetkit/view.h"

#include <QColor>

namespace platform::widgetkit {

enum class StandardColor { red, blue, green, orange };
enum class SemanticColor { systemBackground, secondarySystemBackground, tertiarySystemBackground, label };

QColor standardColor(StandardColor color, ColorScheme scheme);
QColor semanticColor(SemanticColor color, ColorScheme scheme);

}  // namespace platform::widgetkit
