/*
 * Maps named text styles to scale factors and builds fonts from a base font by scaling its size
 * and setting its weight.
 */
#include "platform/ui/text_style.h"

#include <QGuiApplication>

namespace platform::ui {

double textStyleScale(TextStyle style)
{
    switch (style) {
    case TextStyle::body: return 1.0;
    case TextStyle::subheadline: return 0.9;
    case TextStyle::title2: return 1.4;
    case TextStyle::largeTitle: return 2.0;
    }
    return 1.0;
}

QFont font(TextStyle style, const QFont& base, bool bold)
{
    QFont result = base;
    // Fonts may be sized in points or in pixels; scale whichever the desktop used.
    if (base.pointSizeF() > 0) {
        // Point sizes keep fractions, so a 10 pt subheadline is 9 pt; pixel sizes are rounded, so
        // 15 px gives 14 px. A base with no positive size keeps its size unchanged.
        result.setPointSizeF(base.pointSizeF() * textStyleScale(style));
    } else if (base.pixelSize() > 0) {
        result.setPixelSize(qRound(base.pixelSize() * textStyleScale(style)));
    }
    result.setBold(bold);
    return result;
}

QFont font(TextStyle style, bool bold)
{
    return font(style, QGuiApplication::font(), bold);
}

}  // namespace platform::ui
