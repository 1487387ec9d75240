#include "platform/ui/session_lock_monitor.h"

#include <QDBusConnection>

namespace platform::ui {

SessionLockMonitor::SessionLockMonitor(QObject* parent) : QObject(parent) {
    // Without an announced session bus, asking for one could autolaunch a bus daemon.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // The freedesktop interface and GNOME's own both announce the screen saver's state.
    for (const char* service : {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver"}) {
        const QString name = QString::fromLatin1(service);
        const QString path = name == QLatin1String("org.gnome.ScreenSaver") ? QStringLiteral("/org/gnome/ScreenSaver")
                                                                              : QStringLiteral("/org/freedesktop/ScreenSaver");
        bus.connect(QString(), path, name, QStringLiteral("ActiveChanged"), this,
                    SLOT(screenSaverActiveChanged(bool)));
    }
}

void SessionLockMonitor::screenSaverActiveChanged(bool active) {
    if (active == locked_) return;
    locked_ = active;
    Q_EMIT lockedChanged(active);
}

}  // namespace platform::ui
