#pragma once
// Tells whether the desktop session is locked (screen saver active), when the desktop
// announces it on the session bus (org.freedesktop.ScreenSaver or org.gnome.ScreenSaver
// ActiveChanged). Without a session bus it never reports a lock.

#include <QObject>

namespace platform::ui {

class SessionLockMonitor final : public QObject {
    Q_OBJECT
public:
    explicit SessionLockMonitor(QObject* parent = nullptr);
    bool isLocked() const { return locked_; }

Q_SIGNALS:
    void lockedChanged(bool locked);

private Q_SLOTS:
    void screenSaverActiveChanged(bool active);

private:
    bool locked_ = false;
};

}  // namespace platform::ui
