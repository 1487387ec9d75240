#pragma once
// Where a picture lies in its viewer: the fit and zoom arithmetic of the picture viewer, free of
// widgets so that it can be checked on its own.
//
// Units: the view and the picture's place in it are in logical pixels (points); the picture's
// size is in its own pixels; `scale` is points per picture pixel. On a screen with device pixel
// ratio r, a picture pixel covers exactly one device pixel at scale 1 / r ("actual pixels").

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace preview {

class PictureViewport {
public:
    // Zoom steps of the keyboard and of one wheel notch.
    static constexpr double kZoomStep = 1.25;
    // The largest zoom, in device pixels per picture pixel.
    static constexpr double kMaximumDevicePixelsPerPixel = 32;

    PictureViewport() = default;
    PictureViewport(QSizeF pictureSize, QSizeF viewSize, double devicePixelRatio);

    // The scale at which the whole picture fits the view, never above one point per pixel (a
    // small picture is shown at its size, not blown up).
    double fitScale() const;
    double actualPixelsScale() const { return 1.0 / ratio_; }
    double scale() const { return scale_; }
    bool isFitted() const { return fitted_; }
    // The picture's rectangle in the view; its corners lie on device pixels.
    QRectF pictureRect() const;

    // Back to fitted, centred. While fitted, a new view size fits again.
    void fit();
    // One picture pixel on one device pixel, keeping the picture point at the view's centre there.
    void showActualPixels();
    // Multiplies the scale, keeping the picture point under `anchor` (view coordinates) in place;
    // the scale stays between the smaller of fit and actual pixels, and the maximum zoom.
    void zoomBy(double factor, QPointF anchor);
    void zoomBy(double factor) { zoomBy(factor, viewCenter()); }
    // Moves the picture by (dx, dy) points, as far as it can go: a picture wider than the view
    // keeps the view covered, a narrower one stays centred.
    void pan(QPointF delta);

    void setViewSize(QSizeF viewSize);
    void setDevicePixelRatio(double ratio);
    QSizeF viewSize() const { return view_; }
    QSizeF pictureSize() const { return picture_; }

private:
    QPointF viewCenter() const { return {view_.width() / 2, view_.height() / 2}; }
    void setScaleKeeping(double scale, QPointF anchor);
    void clampOffset();
    double minimumScale() const;
    double maximumScale() const { return kMaximumDevicePixelsPerPixel / ratio_; }

    QSizeF picture_{1, 1};
    QSizeF view_{1, 1};
    double ratio_ = 1;
    double scale_ = 1;
    QPointF offset_;  // the picture's top-left corner in the view
    bool fitted_ = true;
};

}  // namespace preview
