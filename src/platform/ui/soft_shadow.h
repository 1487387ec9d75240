#pragma once
// Soft shadows drawn straight onto a widget: the shape's silhouette blurred (three box blurs,
// close to a Gaussian) and laid under it. The blurred image is kept until the shape, the
// radius, the opacity or the pixel ratio change, so repainting a panel costs one image draw.

#include <QImage>
#include <QPainterPath>
#include <QPointF>

class QPainter;

namespace platform::ui {

class SoftShadow {
public:
    // `radius`: how far the shadow fades out beyond the shape, in points; `opacity`: how dark it
    // is under the shape's edge (0 … 1); `offset`: where it falls, in points.
    SoftShadow(double radius, double opacity, QPointF offset = {0, 0});

    // Paints the shadow of `shape` (painter coordinates); the caller draws the shape afterwards.
    void paint(QPainter& painter, const QPainterPath& shape);

private:
    double radius_;
    double opacity_;
    QPointF offset_;
    QPainterPath shape_;
    qreal ratio_ = 0;
    QImage image_;
    QPointF origin_;
};

}  // namespace platform::ui
