#pragma once
// A WakeTimer on the Qt event loop: one single-shot timer, nothing runs in between.

#include "platform/widgetkit/clock.h"
#include "platform/widgetkit/timeline_player.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace platform::widgetkit {

class QtWakeTimer final : public WakeTimer {
public:
    // Waits never exceed this (seconds): Qt's timers run on the monotonic clock, which stops
    // while the machine sleeps, so a long wait re-reads the wall clock once a minute.
    static constexpr double kLongestWait = 60.0;

    QtWakeTimer(const Clock& clock, std::function<void()> fired);

    void wakeAt(double instant) override;
    void cancel() override;
    bool isActive() const { return timer_.isActive(); }

private:
    const Clock& clock_;
    QTimer timer_;
};

}  // namespace platform::widgetkit
