#pragma once
// Size classes: the coarse width and height categories the views lay themselves out by. A window
// is regular horizontally when it is at least 800 points wide and regular vertically when it is
// at least 600 points high; otherwise compact. They change live while the user resizes.

#include <QSize>

class QWidget;

namespace platform::ui {

enum class UserInterfaceSizeClass { compact, regular };

struct SizeClasses {
    UserInterfaceSizeClass horizontal = UserInterfaceSizeClass::compact;
    UserInterfaceSizeClass vertical = UserInterfaceSizeClass::compact;

    // Both regular: room for a side panel beside the content and a popover over it.
    bool isRegularInBoth() const
    {
        return horizontal == UserInterfaceSizeClass::regular && vertical == UserInterfaceSizeClass::regular;
    }
    friend bool operator==(const SizeClasses&, const SizeClasses&) = default;
};

inline constexpr int regularWidthPoints = 800;
inline constexpr int regularHeightPoints = 600;

// The size classes of a window of `size` points.
SizeClasses sizeClasses(QSize windowSize);
// The size classes of the window that shows `widget` (its top-level widget).
SizeClasses sizeClasses(const QWidget& widget);

}  // namespace platform::ui
