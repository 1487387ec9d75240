/*
 * Holds a picture's scale and top-left offset in view points. After every change of scale, view
 * size or ratio it calls clampOffset or fit, which clamps the offset: an axis the picture does not
 * fill is centred, and otherwise the view stays covered. fitted_ records whether the scale follows
 * the view, so a new view size or ratio refits until the user zooms.
 */
#include "preview/picture_viewport.h"

#include <algorithm>
#include <cmath>

namespace preview {

// A zero or negative picture size becomes 1×1, and a non-positive ratio becomes 1, so the scale
// arithmetic never divides by zero.
PictureViewport::PictureViewport(QSizeF pictureSize, QSizeF viewSize, double devicePixelRatio)
    : picture_(pictureSize.width() > 0 && pictureSize.height() > 0 ? pictureSize : QSizeF(1, 1)),
      view_(viewSize),
      ratio_(devicePixelRatio > 0 ? devicePixelRatio : 1) {
    fit();
}

double PictureViewport::fitScale() const {
    const double fit = std::min(view_.width() / picture_.width(), view_.height() / picture_.height());
    // Capped at 1 and floored at 1e-6, which keeps a zero-size view from giving a zero scale. For
    // example, 4000×3000 in an 800×800 view gives 0.2.
    return std::max(std::min(fit, 1.0), 1e-6);
}

// The smaller of the two, so a 100-pixel picture (fit 1) on a ratio-2 screen can still shrink to
// actual pixels at 0.5.
double PictureViewport::minimumScale() const { return std::min(fitScale(), actualPixelsScale()); }

QRectF PictureViewport::pictureRect() const {
    // Device-pixel corners keep actual pixels sharp and stop the picture shimmering as it pans.
    auto snap = [&](double v) { return std::round(v * ratio_) / ratio_; };
    const QPointF topLeft(snap(offset_.x()), snap(offset_.y()));
    const QPointF bottomRight(snap(offset_.x() + picture_.width() * scale_), snap(offset_.y() + picture_.height() * scale_));
    return {topLeft, bottomRight};
}

void PictureViewport::fit() {
    fitted_ = true;
    scale_ = fitScale();
    clampOffset();
}

void PictureViewport::showActualPixels() {
    setScaleKeeping(actualPixelsScale(), viewCenter());
    fitted_ = false;
}

void PictureViewport::zoomBy(double factor, QPointF anchor) {
    if (!(factor > 0) || !std::isfinite(factor)) return;
    setScaleKeeping(std::clamp(scale_ * factor, minimumScale(), maximumScale()), anchor);
    fitted_ = false;
}

void PictureViewport::setScaleKeeping(double scale, QPointF anchor) {
    const double k = scale / scale_;
    // The picture point under the anchor stays there. For example, doubling the scale about x =
    // 100 with offset 0 gives an offset of −100.
    offset_ = anchor - (anchor - offset_) * k;
    scale_ = scale;
    clampOffset();
}

void PictureViewport::pan(QPointF delta) {
    offset_ += delta;
    clampOffset();
}

void PictureViewport::setViewSize(QSizeF viewSize) {
    // The picture point at the centre stays there.
    const QPointF oldCenter = viewCenter();
    view_ = viewSize;
    // The offset moves by half the change in size: a view 200 points wider shifts the picture 100
    // points right.
    offset_ += viewCenter() - oldCenter;
    if (fitted_) fit();
    else clampOffset();
}

void PictureViewport::setDevicePixelRatio(double ratio) {
    if (!(ratio > 0)) return;
    ratio_ = ratio;
    if (fitted_) fit();
    else clampOffset();
}

void PictureViewport::clampOffset() {
    auto clampAxis = [](double offset, double extent, double view) {
        // An axis narrower than the view is centred. Otherwise the offset is kept between view −
        // extent (far edge at the view's edge) and 0.
        if (extent <= view) return (view - extent) / 2;
        return std::clamp(offset, view - extent, 0.0);
    };
    offset_.setX(clampAxis(offset_.x(), picture_.width() * scale_, view_.width()));
    offset_.setY(clampAxis(offset_.y(), picture_.height() * scale_, view_.height()));
}

}  // namespace preview
