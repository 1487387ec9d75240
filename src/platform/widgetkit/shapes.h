#pragma once
// Shapes the platform's views clip to.

#include <QPainterPath>
#include <QRectF>

namespace platform::widgetkit {

// A rounded rectangle whose corners blend into the sides with continuous curvature (the
// "continuous" corner style) instead of circular arcs. `radius` in the path's units.
QPainterPath continuousRoundedRect(const QRectF& rect, double radius);

// The circle inscribed in `rect`, centred.
QPainterPath inscribedCircle(const QRectF& rect);

}  // namespace platform::widgetkit
