#pragma once
// A clock and wake timer driven by the test instead of the wall clock.

#include "platform/widgetkit/clock.h"
#include "platform/widgetkit/timeline_player.h"

#include <optional>

namespace widget_test {

class FakeClock final : public platform::widgetkit::Clock {
public:
    explicit FakeClock(double now) : now_(now) {}
    double now() const override { return now_; }
    void set(double now) { now_ = now; }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_;
};

class FakeTimer final : public platform::widgetkit::WakeTimer {
public:
    void wakeAt(double instant) override { pending = instant; }
    void cancel() override { pending.reset(); }
    std::optional<double> pending;
};

// 2024-01-01T00:00:00Z
constexpr double kNewYear2024 = 1704067200.0;

}  // namespace widget_test
