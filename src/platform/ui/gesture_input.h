#pragma once
// The gestures the views are written for, recognised from a desktop widget's input:
//   drag          the left mouse button or one finger, recognised once it has moved 10 points;
//   pinch         a touchpad pinch (the desktop's native zoom gesture; its steps are added to a
//                 scale that starts at 1.0 when the pinch begins) or two fingers on a
//                 touchscreen (their distance over the starting distance, recognised once it
//                 has changed by 0.01); a drag in progress keeps the pinch from starting;
//   tap           a click (or a touch) that did not become a drag, reported once the desktop's
//                 double-click interval has passed without a second one (at once, with
//                 immediate taps: then a double click reports its first click as a tap too);
//   double tap    a double click (or two quick touches), reported when the second one ends; it
//                 takes precedence over the tap, which is then not reported;
//   hover         the pointer over the widget with no button held; it ends when the pointer
//                 leaves.
// Locations are in the widget's coordinates, in points.

#include <functional>

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QTimer>

class QWidget;
class QMouseEvent;
class QNativeGestureEvent;
class QTouchEvent;

namespace platform::ui {

class GestureInput final : public QObject {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(QPointF location)> dragChanged;  // every move of a recognised drag
        std::function<void()> dragEnded;
        std::function<void(double scale)> magnificationChanged;  // every new scale of a pinch
        std::function<void()> magnificationEnded;
        std::function<void(QPointF location)> tap;
        std::function<void(QPointF location)> doubleTap;
        std::function<void(bool inside)> hoverChanged;  // the pointer entered (true) or left
        std::function<void(QPointF location)> hoverMoved;
        std::function<void()> hoverEnded;
    };

    static constexpr double dragMinimumDistance = 10;           // points
    static constexpr double magnificationMinimumChange = 0.01;  // scale units, touchscreens

    // Watches `widget` (turning on its mouse tracking and touch events) for its life.
    GestureInput(QWidget* widget, Handlers handlers);

    // A disabled input reports nothing; disabling ends a drag or pinch in progress (with its
    // ended handler) and drops a pending tap.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    bool isDragging() const { return dragging_; }
    bool isPinching() const { return pinching_; }
    // A tap waiting for the double-click interval to pass.
    bool hasPendingTap() const { return tapTimer_.isActive(); }

    // Taps reported on release, without waiting to see whether a second click follows: for
    // tools where every click counts (laying points). Off by default. Switching drops a pending
    // tap.
    void setImmediateTaps(bool immediate);
    bool immediateTaps() const { return immediateTaps_; }

    // Where the button or finger of the current (or last) press went down, in points.
    QPointF pressLocation() const { return pressLocation_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool mouse(QMouseEvent* event);
    bool touch(QTouchEvent* event);
    bool nativeGesture(QNativeGestureEvent* event);
    void moveTo(QPointF location);      // a move of the pressed button or finger
    void release(QPointF location);     // the button or finger lifted
    void endDrag();
    void beginPinch();
    void pinchTo(double scale);
    void endPinch();
    void hoverTo(QPointF location);
    void endHover(bool left);

    QWidget* widget_;
    Handlers handlers_;
    bool enabled_ = true;
    bool immediateTaps_ = false;

    // The pressed button or finger.
    bool pressed_ = false;
    bool secondPress_ = false;  // the press is the second of a double click
    QPointF pressLocation_;
    bool dragging_ = false;

    // The pinch.
    bool pinching_ = false;
    bool pinchRecognised_ = false;
    double pinchScale_ = 1.0;
    double touchStartDistance_ = 0;

    // Taps.
    QTimer tapTimer_;
    QPointF tapLocation_;
    QElapsedTimer lastTouchTap_;  // for double taps on a touchscreen
    QPointF lastTouchTapLocation_;

    bool hovering_ = false;
};

}  // namespace platform::ui
