#pragma once
// What a widget draws: views painted with QPainter in logical pixels, so that they render
// on screen and offscreen alike and stay sharp at any device pixel ratio.

#include "platform/widgetkit/widget_family.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;

namespace platform::widgetkit {

enum class ColorScheme { light, dark };

// What the host tells a view about where it is drawn.
struct ViewEnvironment {
    WidgetFamily family = WidgetFamily::systemSmall;
    ColorScheme colorScheme = ColorScheme::light;
};

class View {
public:
    virtual ~View() = default;
    // Draws into `bounds` (logical pixels). Must not leave the painter's state changed.
    virtual void draw(QPainter& painter, const QRectF& bounds, const ViewEnvironment& environment) const = 0;
    // The view's texts in reading order, for screen readers and the terminal.
    virtual QString text(const ViewEnvironment& environment) const = 0;
};

// The widget container's background, drawn under the content: a colour, or the platform's
// automatic gradient of it (a little lighter at the top).
struct ContainerBackground {
    QColor color = Qt::black;
    bool gradient = false;

    static ContainerBackground gradientOf(QColor color) { return {color, true}; }
};

// `content` on its container background.
std::shared_ptr<const View> withContainerBackground(std::shared_ptr<const View> content,
                                                    ContainerBackground background);

// Renders a whole widget as the host shows it: the family's size times `scale` pixels,
// clipped to the widget's rounded outline, transparent outside it.
QImage renderWidget(const View& view, const ViewEnvironment& environment, double scale = 1.0);

// Corner radius of the widget outline, logical pixels.
constexpr double kWidgetCornerRadius = 22.0;

}  // namespace platform::widgetkit
