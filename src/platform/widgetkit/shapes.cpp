#include "platform/widgetkit/shapes.h"

#include <algorithm>
#include <cmath>

namespace platform::widgetkit {
namespace {

// The corner curve in units of the radius, measured from the corner along the edge the
// path arrives on (a) and the edge it leaves on (b): three cubic segments that start 1.53 r
// from the corner so curvature grows smoothly instead of jumping as with a circular arc.
constexpr double kStart = 1.52866483;

struct CornerFrame {
    QPointF corner;
    QPointF along;  // unit vector from the corner back along the arriving edge
    QPointF out;    // unit vector from the corner along the leaving edge
    QPointF at(double a, double b, double r) const { return corner + along * (a * r) + out * (b * r); }
};

void addCorner(QPainterPath& path, const CornerFrame& f, double r) {
    path.lineTo(f.at(kStart, 0, r));
    path.cubicTo(f.at(1.08849296, 0, r), f.at(0.86840694, 0, r), f.at(0.63149399, 0.07491100, r));
    path.cubicTo(f.at(0.37282392, 0.16905899, r), f.at(0.16905899, 0.37282392, r),
                 f.at(0.07491100, 0.63149399, r));
    path.cubicTo(f.at(0, 0.86840694, r), f.at(0, 1.08849296, r), f.at(0, kStart, r));
}

}  // namespace

QPainterPath continuousRoundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / (2 * kStart));
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    path.moveTo(rect.left() + kStart * r, rect.top());
    addCorner(path, {rect.topRight(), {-1, 0}, {0, 1}}, r);
    addCorner(path, {rect.bottomRight(), {0, -1}, {-1, 0}}, r);
    addCorner(path, {rect.bottomLeft(), {1, 0}, {0, -1}}, r);
    addCorner(path, {rect.topLeft(), {0, 1}, {1, 0}}, r);
    path.closeSubpath();
    return path;
}

QPainterPath inscribedCircle(const QRectF& rect) {
    const double d = std::min(rect.width(), rect.height());
    QPainterPath path;
    path.addEllipse(QRectF(rect.center().x() - d / 2, rect.center().y() - d / 2, d, d));
    return path;
}

}  // namespace platform::widgetkit
