#pragma once
// The sizes a widget host can render a widget in.

#include <QSizeF>

#include <optional>
#include <string_view>

namespace platform::widgetkit {

enum class WidgetFamily {
    systemSmall,
    systemMedium,
    systemLarge,
    systemExtraLarge,
    accessoryCircular,
    accessoryRectangular,
    accessoryInline,
};

// The family's size in logical pixels (points): small 170 x 170, medium 364 x 170,
// large 364 x 382.
QSizeF familySize(WidgetFamily family);

// "systemSmall", "systemMedium", ...
std::string_view familyName(WidgetFamily family);

// Accepts the full names and the short forms "small", "medium", "large", "extraLarge".
std::optional<WidgetFamily> familyFromName(std::string_view name);

}  // namespace platform::widgetkit
