/*
 * Shows a picture whose fit, zoom and pan live in a PictureViewport. The event handlers translate
 * input into viewport calls, then call changed() to refresh the cursor, repaint and report the
 * zoom. Pans call only update(), since they leave the zoom unchanged. paintEvent first syncs the
 * viewport with the widget's current size and device pixel ratio. ScaledPicture then draws,
 * keeping a cached smooth reduction for views that shrink the picture.
 */
#include "preview/picture_viewer.h"

#include <QGestureEvent>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>

#include <cmath>

namespace preview {

// Works in device pixels. For example, a target 400 points wide at ratio 2 covers 800 device
// pixels; for a 4000-pixel-wide picture that is 0.2 device pixels per pixel, so the reduced copy
// is drawn.
void ScaledPicture::draw(QPainter& painter, const QImage& picture, const QRectF& target, double ratio) {
    const QSize device(int(std::lround(target.width() * ratio)), int(std::lround(target.height() * ratio)));
    // An empty target or a null picture draws nothing, which also keeps the division below away
    // from a zero width.
    if (device.isEmpty() || picture.isNull()) return;
    const double devicePerPixel = double(device.width()) / picture.width();
    // Below 0.75 the picture is shrunk once with SmoothTransformation and the result cached. The
    // cache is rebuilt only when the device size or the picture's buffer changes.
    if (devicePerPixel < 0.75) {
        // Comparing buffer addresses detects a different picture without comparing pixels. The
        // cache keeps only the address, not a reference to the image.
        if (reduced_.size() != device || source_ != picture.constBits()) {
            reduced_ = picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            source_ = picture.constBits();
        }
        painter.drawImage(target, reduced_);
        return;
    }
    // At 0.75 and above the cached copy is dropped, freeing its memory.
    reduced_ = QImage();
    // Enlarged three times or more the pixels show as squares, as a picture inspector should.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, devicePerPixel < 3 && std::abs(devicePerPixel - 1) > 1e-6);
    painter.drawImage(target, picture);
}

QColor pictureBackdrop(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    // In a dark palette (lightness below 128) the window colour is darkened more, by 130, than in
    // a light one, by 108.
    return window.lightness() < 128 ? window.darker(130) : window.darker(108);
}

// size() here is the widget's size before it is laid out, so resizeEvent and paintEvent correct
// the viewport later.
PictureViewer::PictureViewer(QImage picture, QWidget* parent)
    : QWidget(parent), picture_(std::move(picture)), viewport_(picture_.size(), size(), devicePixelRatioF()) {
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills every pixel with the backdrop, so Qt is spared clearing the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    grabGesture(Qt::PinchGesture);
    setMinimumSize(160, 120);
    updateCursor();
}

QSize PictureViewer::sizeHint() const { return picture_.size(); }

void PictureViewer::zoomIn() {
    viewport_.zoomBy(PictureViewport::kZoomStep);
    changed();
}

void PictureViewer::zoomOut() {
    viewport_.zoomBy(1 / PictureViewport::kZoomStep);
    changed();
}

void PictureViewer::fit() {
    viewport_.fit();
    changed();
}

void PictureViewer::showActualPixels() {
    viewport_.showActualPixels();
    changed();
}

// The reported zoom is scale × device pixel ratio: 0.5 points per pixel on a ratio-2 screen
// reports 1, which is actual pixels.
void PictureViewer::changed() {
    updateCursor();
    update();
    emit zoomChanged(viewport_.scale() * devicePixelRatioF());
}

void PictureViewer::updateCursor() {
    const QRectF shown = viewport_.pictureRect();
    // The half-point margin keeps a picture that fits to within rounding from getting a hand
    // cursor.
    const bool movable = shown.width() > width() + 0.5 || shown.height() > height() + 0.5;
    setCursor(!movable ? Qt::ArrowCursor : dragFrom_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
}

void PictureViewer::paintEvent(QPaintEvent*) {
    // The size and ratio are re-synced before painting as well, because the ratio can change
    // without a resize. actualPixelsScale is 1 / ratio, so comparing with it detects the change.
    if (viewport_.viewSize() != QSizeF(size())) viewport_.setViewSize(size());
    if (std::abs(devicePixelRatioF() - 1 / viewport_.actualPixelsScale()) > 1e-9) viewport_.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(this);
    painter.fillRect(rect(), pictureBackdrop(palette()));
    scaled_.draw(painter, picture_, viewport_.pictureRect(), devicePixelRatioF());
}

// changed() runs because a fitted picture refits to the new size, which alters the zoom and
// possibly the cursor.
void PictureViewer::resizeEvent(QResizeEvent*) {
    viewport_.setViewSize(size());
    changed();
}

void PictureViewer::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) return;
    // A standard notch reports 120, so each notch is one kZoomStep. The zoom is anchored at the
    // cursor, so the picture point under it stays put.
    viewport_.zoomBy(std::pow(PictureViewport::kZoomStep, notches), event->position());
    changed();
    event->accept();
}

bool PictureViewer::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            viewport_.zoomBy(1 + gesture->value(), gesture->position());
            changed();
            return true;
        }
        if (gesture->gestureType() == Qt::SmartZoomNativeGesture) {
            // Smart zoom toggles between fitted and actual pixels around the view's centre.
            viewport_.isFitted() ? viewport_.showActualPixels() : viewport_.fit();
            changed();
            return true;
        }
    }
    if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged) {
                // The pinch centre is in global coordinates and is mapped into the widget to
                // anchor the zoom.
                viewport_.zoomBy(pinch->scaleFactor(), mapFromGlobal(pinch->centerPoint()));
                changed();
            }
            gestures->accept(pinch);
            return true;
        }
    }
    return QWidget::event(event);
}

void PictureViewer::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragFrom_ = event->position();
    updateCursor();
}

void PictureViewer::mouseMoveEvent(QMouseEvent* event) {
    // A move pans only during a left drag. update() is enough, since the zoom and cursor stay as
    // they are.
    if (!dragFrom_) return QWidget::mouseMoveEvent(event);
    viewport_.pan(event->position() - *dragFrom_);
    dragFrom_ = event->position();
    update();
}

void PictureViewer::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    dragFrom_.reset();
    updateCursor();
}

void PictureViewer::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    // Between the whole picture and its actual pixels at the point clicked.
    if (viewport_.isFitted()) {
        // The factor actual / current lands exactly on actual pixels about the click. For example,
        // fitted at 0.25 on a ratio-1 screen, it is 4. Actual pixels always lies within zoomBy's
        // clamp range.
        viewport_.zoomBy(viewport_.actualPixelsScale() / viewport_.scale(), event->position());
    } else {
        viewport_.fit();
    }
    changed();
}

void PictureViewer::keyPressEvent(QKeyEvent* event) {
    // Keypad and Shift are ignored, so + typed with Shift counts as plain. The zoom keys accept
    // plain or Ctrl, Ctrl+0 fits and plain 1 shows actual pixels. The arrows pan whatever the
    // modifiers.
    const auto modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            if (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier) return zoomIn();
            break;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            if (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier) return zoomOut();
            break;
        case Qt::Key_0:
            if (modifiers == Qt::ControlModifier) return fit();
            break;
        case Qt::Key_1:
            if (modifiers == Qt::NoModifier) return showActualPixels();
            break;
        // Pan deltas move the picture, so Left shifts it 40 points right to reveal more of its
        // left side. The zoom is unchanged, so no signal is sent.
        case Qt::Key_Left: viewport_.pan({40, 0}); return update();
        case Qt::Key_Right: viewport_.pan({-40, 0}); return update();
        case Qt::Key_Up: viewport_.pan({0, 40}); return update();
        case Qt::Key_Down: viewport_.pan({0, -40}); return update();
        default: break;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace preview
