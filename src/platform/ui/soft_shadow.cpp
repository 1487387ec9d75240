/*
 * Paints a blurred, darkened copy of a shape under where the caller then draws the shape. paint()
 * rasterises the shape's silhouette into an alpha image at the device pixel ratio and blurs it
 * with three box passes in each direction. It then turns the result into black premultiplied
 * pixels and keeps that image together with its shape, ratio and origin. A later call with the
 * same shape and ratio only draws the kept image, moved by the offset.
 */
#include "platform/ui/soft_shadow.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::ui {
namespace {

// One box blur of `radius` pixels over a line of `count` values `stride` apart.
void boxBlurLine(uchar* line, int count, int stride, int radius, std::vector<int>& scratch)
{
    // The line is copied first so that the running sum reads unblurred values while the line is
    // being overwritten.
    scratch.assign(std::size_t(count), 0);
    for (int i = 0; i < count; ++i) scratch[std::size_t(i)] = line[i * stride];
    const int window = 2 * radius + 1;
    int sum = 0;
    // Samples beyond either end count as zero, so the blur fades toward transparent at the image
    // edges.
    for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < count) ? scratch[std::size_t(i)] : 0;
    for (int i = 0; i < count; ++i) {
        // Adding half the window rounds to the nearest value: with radius 1 and values 0, 255, 0,
        // the centre becomes (255 + 1) / 3 = 85.
        line[i * stride] = uchar((sum + window / 2) / window);
        const int leaving = i - radius;
        const int entering = i + radius + 1;
        if (leaving >= 0) sum -= scratch[std::size_t(leaving)];
        if (entering < count) sum += scratch[std::size_t(entering)];
    }
}

// Three box blurs in each direction: near enough to a Gaussian of sigma ≈ radius.
void blur(QImage& alpha, int radius)
{
    if (radius < 1) return;
    std::vector<int> scratch;
    // Three passes of a box this size approach the requested spread; a radius of 10 gives
    // lround(5.88) = 6.
    const int boxRadius = std::max(1, int(std::lround(radius / 1.7)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < alpha.height(); ++y) boxBlurLine(alpha.scanLine(y), alpha.width(), 1, boxRadius, scratch);
        const int stride = int(alpha.bytesPerLine());
        for (int x = 0; x < alpha.width(); ++x) boxBlurLine(alpha.bits() + x, alpha.height(), stride, boxRadius, scratch);
    }
}

}  // namespace

SoftShadow::SoftShadow(double radius, double opacity, QPointF offset)
    : radius_(radius), opacity_(std::clamp(opacity, 0.0, 1.0)), offset_(offset)
{
}

void SoftShadow::paint(QPainter& painter, const QPainterPath& shape)
{
    if (radius_ <= 0 || opacity_ <= 0 || shape.isEmpty()) return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Radius and opacity are fixed at construction, so only the shape and the pixel ratio need
    // comparing.
    if (image_.isNull() || ratio != ratio_ || shape != shape_) {
        shape_ = shape;
        ratio_ = ratio;
        // A margin of twice the radius, in points, leaves room for the blur to fade out before the
        // image ends.
        const double margin = std::ceil(radius_ * 2);
        const QRectF bounds = shape.boundingRect().adjusted(-margin, -margin, margin, margin);
        origin_ = bounds.topLeft();
        const QSize pixels(int(std::ceil(bounds.width() * ratio)), int(std::ceil(bounds.height() * ratio)));
        QImage alpha(pixels, QImage::Format_Alpha8);
        alpha.fill(0);
        {
            // This painter is scoped so that it finishes before the blur reads and rewrites the
            // pixels.
            QPainter silhouette(&alpha);
            silhouette.setRenderHint(QPainter::Antialiasing);
            silhouette.scale(ratio, ratio);
            silhouette.translate(-origin_);
            silhouette.fillPath(shape, QColor(0, 0, 0, int(std::lround(255 * opacity_))));
        }
        // The blur works in device pixels: a radius of 6 points at ratio 2 gives 6.
        blur(alpha, int(std::lround(radius_ * ratio / 2)));
        // Black wherever the blurred silhouette has coverage.
        image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < pixels.height(); ++y) {
            const uchar* a = alpha.constScanLine(y);
            auto* out = reinterpret_cast<QRgb*>(image_.scanLine(y));
            for (int x = 0; x < pixels.width(); ++x) out[x] = qRgba(0, 0, 0, a[x]);
        }
        // With the ratio set, drawImage lays the image out at its size in points.
        image_.setDevicePixelRatio(ratio);
    }
    painter.drawImage(origin_ + offset_, image_);
}

}  // namespace platform::ui
