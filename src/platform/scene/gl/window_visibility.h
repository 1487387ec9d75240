#pragma once
// Whether a widget can be seen at all: it and its window are shown, the window is neither
// minimised nor unexposed, and it is not completely covered by other windows. A view that draws
// on its own uses it to draw nothing while nobody could see the result.
//
// Covered windows: X11 reports them when no compositor redirects the windows (a compositor
// keeps every window "visible" and throttles drawing itself); Wayland compositors stop a hidden
// window's frame callbacks, which Qt reports as unexposed.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace scene {

class WindowVisibility : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit WindowVisibility(QWidget* widget);
    ~WindowVisibility() override;

    bool isVisible() const { return visible_; }

Q_SIGNALS:
    // Emitted when isVisible() changes.
    void changed(bool visible);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // Attaches to the widget's current window (it changes when the widget is reparented).
    void follow();
    // Asks the X server to report when the window is covered (X11 only).
    void watchCovering();
    void update();

    QWidget* widget_;
    QPointer<QWidget> window_;
    QPointer<QWindow> handle_;
    unsigned long xWindow_ = 0;
    bool covered_ = false;
    bool visible_ = false;
};

}  // namespace scene
