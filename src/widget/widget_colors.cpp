/*
 * Builds the shared palette once. The three backgrounds each take the system palette's light and
 * dark values, while darkGray uses one fixed colour for both appearances.
 */
#include "widget/widget_colors.h"

#include "platform/widgetkit/system_palette.h"

namespace widget {

using platform::widgetkit::ColorScheme;
using platform::widgetkit::SemanticColor;
using platform::widgetkit::semanticColor;

namespace {

AppearanceColor semantic(SemanticColor color) {
    return {semanticColor(color, ColorScheme::light), semanticColor(color, ColorScheme::dark)};
}

}  // namespace

const WidgetColors& WidgetColors::shared() {
    // Because this is a function-local static, construction runs only on the first call.
    static const WidgetColors colors{
        semantic(SemanticColor::systemBackground),
        semantic(SemanticColor::secondarySystemBackground),
        semantic(SemanticColor::tertiarySystemBackground),
        {QColor::fromRgbF(0.11f, 0.11f, 0.11f), QColor::fromRgbF(0.11f, 0.11f, 0.11f)},
    };
    return colors;
}

}  // namespace widget
