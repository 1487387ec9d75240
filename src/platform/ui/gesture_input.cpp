/*
 * Filters mouse, touch and native-gesture events of one widget and turns them into drag, pinch,
 * tap, double-tap and hover handler calls. The three event paths share one set of flags and funnel
 * into moveTo, release and the begin/end helpers, so a gesture is reported the same way whatever
 * its source. A tap waits in a single-shot timer for the double-click interval so that a second
 * press can cancel it. On touchscreens, a double tap is recognised from the time and place of the
 * last touch tap. Each handler is optional and is checked before it is called.
 */
#include "platform/ui/gesture_input.h"

#include <QApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTouchEvent>
#include <QWidget>

#include <cmath>

namespace platform::ui {
namespace {

// How far apart two touches may land to count as a double tap, in points.
constexpr double doubleTapSlop = 40;

double distance(QPointF a, QPointF b) { return QLineF(a, b).length(); }

}  // namespace

// Parenting to the widget ties this object's lifetime to it. The timer's timeout reports the
// deferred tap at the location stored by release.
GestureInput::GestureInput(QWidget* widget, Handlers handlers)
    : QObject(widget), widget_(widget), handlers_(std::move(handlers))
{
    widget_->setMouseTracking(true);
    widget_->setAttribute(Qt::WA_AcceptTouchEvents);
    widget_->installEventFilter(this);
    tapTimer_.setSingleShot(true);
    connect(&tapTimer_, &QTimer::timeout, this, [this] {
        if (handlers_.tap) handlers_.tap(tapLocation_);
    });
}

void GestureInput::setEnabled(bool enabled)
{
    // Disabling goes through endDrag, endPinch and endHover so the ended handlers still fire.
    // endHover(false) reports hoverEnded but not hoverChanged(false).
    if (enabled == enabled_) return;
    if (!enabled) {
        if (dragging_) endDrag();
        if (pinching_) endPinch();
        if (hovering_) endHover(false);
        tapTimer_.stop();
        pressed_ = false;
        secondPress_ = false;
    }
    enabled_ = enabled;
}

void GestureInput::setImmediateTaps(bool immediate)
{
    immediateTaps_ = immediate;
    tapTimer_.stop();
}

bool GestureInput::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false lets the event reach the widget unchanged.
    if (watched != widget_ || !enabled_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        return mouse(static_cast<QMouseEvent*>(event));
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return touch(static_cast<QTouchEvent*>(event));
    case QEvent::NativeGesture:
        return nativeGesture(static_cast<QNativeGestureEvent*>(event));
    case QEvent::Enter:
        // hovering_ is not set here; it becomes true on the first buttonless move.
        if (handlers_.hoverChanged) handlers_.hoverChanged(true);
        return false;
    case QEvent::Leave:
        endHover(true);
        return false;
    default:
        return false;
    }
}

bool GestureInput::mouse(QMouseEvent* event)
{
    const QPointF location = event->position();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (event->button() != Qt::LeftButton) return false;
        pressed_ = true;
        // Qt sends the second press of a double click as MouseButtonDblClick. The flag makes
        // release report a double tap.
        secondPress_ = event->type() == QEvent::MouseButtonDblClick;
        if (secondPress_) tapTimer_.stop();  // the double tap wins over the first click's tap
        pressLocation_ = location;
        widget_->setFocus(Qt::MouseFocusReason);
        return true;
    case QEvent::MouseMove:
        // Moves with a button other than the left one are consumed but ignored.
        if (pressed_ && (event->buttons() & Qt::LeftButton)) {
            moveTo(location);
        } else if (event->buttons() == Qt::NoButton) {
            hoverTo(location);
        }
        return true;
    case QEvent::MouseButtonRelease:
        // A release without a matching left press passes through.
        if (event->button() != Qt::LeftButton || !pressed_) return false;
        release(location);
        return true;
    default:
        return false;
    }
}

bool GestureInput::touch(QTouchEvent* event)
{
    const QList<QEventPoint>& points = event->points();
    QList<QEventPoint> down;
    for (const QEventPoint& point : points) {
        if (point.state() != QEventPoint::Released) down.append(point);
    }
    switch (event->type()) {
    case QEvent::TouchBegin:
        if (points.isEmpty()) return true;
        pressLocation_ = points.first().position();
        pressed_ = true;
        // Example: a touch within the double-click interval and under 40 points from the last
        // touch tap counts as a second press.
        secondPress_ = lastTouchTap_.isValid() && lastTouchTap_.elapsed() < QApplication::doubleClickInterval() &&
                       distance(pressLocation_, lastTouchTapLocation_) < doubleTapSlop;
        if (secondPress_) tapTimer_.stop();
        if (down.size() >= 2) beginPinch();
        return true;
    case QEvent::TouchUpdate:
        if (down.size() >= 2 && !dragging_) {
            if (!pinching_) beginPinch();
            // The starting distance is taken on the first two-finger update and kept until the
            // touch ends. Example: 100 to 150 points gives a scale of 1.5, while 100 to 100.5
            // gives 1.005, which is below the threshold and reports nothing yet.
            touchStartDistance_ = touchStartDistance_ > 0 ? touchStartDistance_
                                                          : distance(down[0].position(), down[1].position());
            const double now = distance(down[0].position(), down[1].position());
            if (touchStartDistance_ > 0) {
                const double scale = now / touchStartDistance_;
                if (!pinchRecognised_ && std::abs(scale - 1.0) >= magnificationMinimumChange) pinchRecognised_ = true;
                if (pinchRecognised_) pinchTo(scale);
            }
        } else if (down.size() == 1 && !pinching_ && pressed_) {
            moveTo(down.first().position());
        }
        return true;
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        if (pinching_) {
            endPinch();
        } else if (pressed_) {
            const QPointF location = points.isEmpty() ? pressLocation_ : points.first().position();
            // This is read before release clears the flags. A drag or double tap invalidates the
            // last tap, so a third quick touch is not taken as another double tap.
            const bool wasTap = !dragging_ && !secondPress_;
            // A cancelled touch reports no tap, but an active drag still gets its ended call.
            if (event->type() == QEvent::TouchCancel) {
                pressed_ = false;
                if (dragging_) endDrag();
            } else {
                release(location);
            }
            if (wasTap) {
                lastTouchTap_.start();
                lastTouchTapLocation_ = location;
            } else {
                lastTouchTap_.invalidate();
            }
        }
        // Reset after every end, pinch or not, so the next touch starts clean.
        pressed_ = false;
        touchStartDistance_ = 0;
        return true;
    default:
        return true;
    }
}

bool GestureInput::nativeGesture(QNativeGestureEvent* event)
{
    switch (event->gestureType()) {
    case Qt::BeginNativeGesture:
        if (dragging_) return true;  // the drag has precedence
        beginPinch();
        pinchRecognised_ = true;  // the touchpad has recognised it already
        // Reports the starting scale of 1.0 at once.
        pinchTo(pinchScale_);
        return true;
    case Qt::ZoomNativeGesture:
        if (dragging_) return true;
        // A zoom step without a begin event still starts a pinch.
        if (!pinching_) {
            beginPinch();
            pinchRecognised_ = true;
            pinchTo(pinchScale_);
        }
        // Steps accumulate: 0.1 then 0.05 gives 1.1, then 1.15.
        pinchScale_ += event->value();
        pinchTo(pinchScale_);
        return true;
    case Qt::EndNativeGesture:
        if (pinching_) endPinch();
        return true;
    default:
        return false;
    }
}

void GestureInput::moveTo(QPointF location)
{
    if (!dragging_) {
        // The move that crosses the drag threshold is itself reported through dragChanged.
        if (pinching_ || distance(location, pressLocation_) < dragMinimumDistance) return;
        dragging_ = true;
        if (hovering_) endHover(false);
    }
    if (handlers_.dragChanged) handlers_.dragChanged(location);
}

// Order of precedence: drag end, then double tap, then immediate tap, then deferred tap.
void GestureInput::release(QPointF location)
{
    pressed_ = false;
    if (dragging_) {
        endDrag();
    } else if (secondPress_) {
        if (handlers_.doubleTap) handlers_.doubleTap(location);
    } else if (immediateTaps_) {
        if (handlers_.tap) handlers_.tap(location);
    } else {
        tapLocation_ = location;
        // Restarting the timer replaces any earlier pending tap.
        tapTimer_.start(QApplication::doubleClickInterval());
    }
    secondPress_ = false;
}

void GestureInput::endDrag()
{
    dragging_ = false;
    if (handlers_.dragEnded) handlers_.dragEnded();
}

void GestureInput::beginPinch()
{
    pinching_ = true;
    pinchRecognised_ = false;
    pinchScale_ = 1.0;
    // Clearing pressed_ also means a later release or touch end cannot report a tap.
    pressed_ = false;  // two fingers make no tap
    tapTimer_.stop();
}

void GestureInput::pinchTo(double scale)
{
    if (handlers_.magnificationChanged) handlers_.magnificationChanged(scale);
}

void GestureInput::endPinch()
{
    const bool recognised = pinchRecognised_;
    pinching_ = false;
    pinchRecognised_ = false;
    // A two-finger touch that never changed enough to be recognised ends without any magnification
    // calls.
    if (recognised && handlers_.magnificationEnded) handlers_.magnificationEnded();
}

void GestureInput::hoverTo(QPointF location)
{
    hovering_ = true;
    if (handlers_.hoverMoved) handlers_.hoverMoved(location);
}

void GestureInput::endHover(bool left)
{
    // Leaving reports hoverChanged(false) even when no hover move was seen; hoverEnded follows
    // only for an active hover.
    if (left && handlers_.hoverChanged) handlers_.hoverChanged(false);
    if (!hovering_) return;
    hovering_ = false;
    if (handlers_.hoverEnded) handlers_.hoverEnded();
}

}  // namespace platform::ui
