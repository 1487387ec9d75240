#pragma once
// Where the widget host and the timeline providers read the current instant. Injected so
// that a simulated clock can drive a week of timelines in a test.

namespace platform::widgetkit {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970-01-01T00:00:00Z.
    virtual double now() const = 0;
};

// The system's wall clock.
class SystemClock final : public Clock {
public:
    double now() const override;
};

}  // namespace platform::widgetkit
