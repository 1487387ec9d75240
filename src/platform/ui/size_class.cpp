/*
 * Sorts each axis of a window size into compact or regular against fixed point thresholds, where a
 * size exactly at the threshold counts as regular.
 */
#include "platform/ui/size_class.h"

#include <QWidget>

namespace platform::ui {

SizeClasses sizeClasses(QSize windowSize)
{
    SizeClasses classes;
    if (windowSize.width() >= regularWidthPoints) classes.horizontal = UserInterfaceSizeClass::regular;
    if (windowSize.height() >= regularHeightPoints) classes.vertical = UserInterfaceSizeClass::regular;
    return classes;
}

SizeClasses sizeClasses(const QWidget& widget)
{
    // Measures the top-level window that shows the widget, not the widget itself.
    return sizeClasses(widget.window()->size());
}

}  // namespace platform::ui
