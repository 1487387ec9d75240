#include "platform/widgetkit/qt_wake_timer.h"

#include <algorithm>
#include <cmath>

namespace platform::widgetkit {

QtWakeTimer::QtWakeTimer(const Clock& clock, std::function<void()> fired) : clock_(clock) {
    timer_.setSingleShot(true);
    // Precise, so an entry never shows before its date; the player re-arms if woken early anyway.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, std::move(fired));
}

void QtWakeTimer::wakeAt(double instant) {
    const double wait = std::clamp(instant - clock_.now(), 0.0, kLongestWait);
    timer_.start(static_cast<int>(std::ceil(wait * 1000.0)));
}

void QtWakeTimer::cancel() { timer_.stop(); }

}  // namespace platform::widgetkit
