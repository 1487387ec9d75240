/*
 * Maps each widget family to a full name, a short name and a size in points through one constant
 * table. Every lookup scans that table, so a new family needs only a new row. An unknown family
 * gets the small size and the name "unknown". Name parsing accepts either form and returns nothing
 * when no row matches.
 */
#include "platform/widgetkit/widget_family.h"

#include <array>

namespace platform::widgetkit {
namespace {

struct FamilyInfo {
    WidgetFamily family;
    std::string_view name;
    std::string_view shortName;
    double width;
    double height;
};

constexpr std::array kFamilies{
    FamilyInfo{WidgetFamily::systemSmall, "systemSmall", "small", 170, 170},
    FamilyInfo{WidgetFamily::systemMedium, "systemMedium", "medium", 364, 170},
    FamilyInfo{WidgetFamily::systemLarge, "systemLarge", "large", 364, 382},
    FamilyInfo{WidgetFamily::systemExtraLarge, "systemExtraLarge", "extraLarge", 715, 338},
    FamilyInfo{WidgetFamily::accessoryCircular, "accessoryCircular", "circular", 76, 76},
    FamilyInfo{WidgetFamily::accessoryRectangular, "accessoryRectangular", "rectangular", 172, 76},
    FamilyInfo{WidgetFamily::accessoryInline, "accessoryInline", "inline", 257, 26},
};

// Scans the seven rows and returns a pointer into the static table, which stays valid for the
// whole program, or null when no row has the value.
const FamilyInfo* find(WidgetFamily family) {
    for (const auto& info : kFamilies) {
        if (info.family == family) return &info;
    }
    return nullptr;
}

}  // namespace

QSizeF familySize(WidgetFamily family) {
    const auto* info = find(family);
    // A family this host does not know yet gets the small size.
    return info ? QSizeF(info->width, info->height) : QSizeF(170, 170);
}

std::string_view familyName(WidgetFamily family) {
    const auto* info = find(family);
    return info ? info->name : std::string_view("unknown");
}

// The comparison is exact and case-sensitive, so "Small" or "SMALL" give nullopt.
std::optional<WidgetFamily> familyFromName(std::string_view name) {
    for (const auto& info : kFamilies) {
        if (name == info.name || name == info.shortName) return info.family;
    }
    return std::nullopt;
}

}  // namespace platform::widgetkit
