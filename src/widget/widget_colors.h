#pragma once
// The named colours every widget view may use. `background` and its siblings follow the
// light or dark appearance; `darkGray` is fixed (sRGB 0.11, 0.11, 0.11).

#include "platform/widgetkit/view.h"

#include <QColor>

namespace widget {

struct AppearanceColor {
    QColor light;
    QColor dark;
    QColor resolved(platform::widgetkit::ColorScheme scheme) const {
        return scheme == platform::widgetkit::ColorScheme::dark ? dark : light;
    }
};

struct WidgetColors {
    AppearanceColor background;
    AppearanceColor secondaryBackground;
    AppearanceColor tertiaryBackground;
    AppearanceColor darkGray;

    // Built once on first use; safe to call from any thread.
    static const WidgetColors& shared();
};

}  // namespace widget
