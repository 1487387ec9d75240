/*
 * Tracks whether a widget can be seen by filtering Qt events on the widget, on its top-level
 * window and on that window's QWindow, and on xcb also the X server's visibility notifications.
 * follow() reattaches the filters whenever the window or its native handle changes, and resets the
 * covered state when the handle changes. Every path ends in update(), which recomputes visibility
 * and emits changed() only on a transition. The covered flag is only updated for xWindow_, the X
 * window whose event mask watchCovering last extended.
 */
#include "platform/scene/gl/window_visibility.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>

#include "platform/foundation/thread_sanitizer.h"

#ifdef AREOLUX_WITH_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace scene {

#ifdef AREOLUX_WITH_XCB
namespace {

struct VisibilityNotify {
    xcb_window_t window = 0;
    bool fullyObscured = false;
};

// Qt's xcb reader thread allocates and fills each event and queues it for the GUI thread under
// Qt's own lock; only the fields we need are read, and as handed over.
AREOLUX_READS_HANDED_OVER_MEMORY bool readVisibilityNotify(const void* message, VisibilityNotify* notify) {
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Masking with 0x7f clears the high bit that X sets on events sent by another client, so those
    // notifications count as well.
    if ((event->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY) return false;
    const auto* visibility = reinterpret_cast<const xcb_visibility_notify_event_t*>(event);
    notify->window = visibility->window;
    // Both unobscured and partially obscured count as not covered.
    notify->fullyObscured = visibility->state == XCB_VISIBILITY_FULLY_OBSCURED;
    return true;
}

}  // namespace
#endif

WindowVisibility::WindowVisibility(QWidget* widget) : QObject(widget), widget_(widget) {
    widget_->installEventFilter(this);
#ifdef AREOLUX_WITH_XCB
    // Native events are only filtered under xcb; on other platforms, visibility comes from Qt's
    // own events alone.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) QCoreApplication::instance()->installNativeEventFilter(this);
#endif
    follow();
}

WindowVisibility::~WindowVisibility() {
    // The guard covers the case where the application object is already gone when this object is
    // destroyed.
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void WindowVisibility::follow() {
    QWidget* window = widget_->window();
    if (window != window_) {
        if (window_) window_->removeEventFilter(this);
        window_ = window;
        // A top-level widget is its own window and already has the filter from the constructor, so
        // it is not installed twice.
        if (window_ && window_ != widget_) window_->installEventFilter(this);
    }
    QWindow* handle = window_ ? window_->windowHandle() : nullptr;
    if (handle != handle_) {
        if (handle_) handle_->removeEventFilter(this);
        handle_ = handle;
        if (handle_) handle_->installEventFilter(this);
        // A new native handle has no coverage report yet, so it starts unwatched and uncovered
        // until watchCovering and a notification say otherwise.
        xWindow_ = 0;
        covered_ = false;
    }
    watchCovering();
    update();
}

void WindowVisibility::watchCovering() {
#ifdef AREOLUX_WITH_XCB
    if (!handle_ || !handle_->handle() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    const auto window = static_cast<xcb_window_t>(handle_->winId());
    // Add visibility changes to the events Qt already selected on the window; asked again on
    // every show, as Qt may select anew.
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    // Without a reply, the window is not watched anew and covered_ keeps its last value.
    if (!attributes) return;
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    // xcb allocates replies with malloc, so they are released with free.
    std::free(attributes);
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    // Flushing sends the request now instead of waiting for Qt's next flush.
    xcb_flush(connection);
    xWindow_ = window;
#endif
}

bool WindowVisibility::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef AREOLUX_WITH_XCB
    // Nothing is read until watchCovering has succeeded, or after the surface was destroyed.
    if (xWindow_ == 0 || eventType != "xcb_generic_event_t") return false;
    VisibilityNotify notify;
    if (!readVisibilityNotify(message, &notify) || notify.window != xWindow_) return false;
    covered_ = notify.fullyObscured;
    update();
#else
    (void)eventType;
    (void)message;
#endif
    return false;  // Qt sees the event as well
}

bool WindowVisibility::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
        // The same filter also sees the window's and handle's events; only reparenting of the
        // watched widget itself triggers reattachment here.
        if (watched == widget_) follow();
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::Expose:
        follow();
        break;
    case QEvent::PlatformSurface:
        if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) follow();
        else xWindow_ = 0;
        break;
    default:
        break;
    }
    // Events are never consumed, so the widget and the window still receive them.
    return false;
}

void WindowVisibility::update() {
    // All conditions must hold; for example, an exposed, unminimised window that X reports as
    // fully obscured is not visible.
    bool visible = widget_->isVisible() && window_ && !window_->isMinimized() && handle_ && handle_->isExposed() && !covered_;
    if (visible == visible_) return;
    visible_ = visible;
    Q_EMIT changed(visible_);
}

}  // namespace scene
