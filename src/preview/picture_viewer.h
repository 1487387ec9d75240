#pragma once
// The picture viewer: a picture fitted to the view, zoomed with the wheel, a pinch, + and −,
// Ctrl+0 (fit) and 1 (actual pixels), and moved by dragging.

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <optional>

#include "preview/picture_viewport.h"

namespace preview {

// A downscaled copy of the picture for the current zoom: the painter's own filtering is
// bilinear, which aliases when it shrinks a picture much.
class ScaledPicture {
public:
    // Draws `picture` into `target` (logical pixels) on a painter whose device pixel ratio is
    // `ratio`: sharp at actual pixels, smooth when reduced or slightly enlarged, and with visible
    // pixels when enlarged a lot.
    void draw(QPainter& painter, const QImage& picture, const QRectF& target, double ratio);

private:
    QImage reduced_;
    const void* source_ = nullptr;
};

class PictureViewer : public QWidget {
    Q_OBJECT
public:
    explicit PictureViewer(QImage picture, QWidget* parent = nullptr);

    const QImage& picture() const { return picture_; }
    const PictureViewport& viewport() const { return viewport_; }

    void zoomIn();
    void zoomOut();
    void fit();
    void showActualPixels();

    QSize sizeHint() const override;

signals:
    // The zoom changed: device pixels per picture pixel (1 = actual pixels).
    void zoomChanged(double devicePixelsPerPixel);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void changed();
    void updateCursor();

    QImage picture_;
    PictureViewport viewport_;
    ScaledPicture scaled_;
    std::optional<QPointF> dragFrom_;
};

// The backdrop pictures are shown on, from the palette in use.
QColor pictureBackdrop(const QPalette& palette);

}  // namespace preview
