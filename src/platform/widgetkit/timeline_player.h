#pragma once
// Plays a widget's timelines: shows each entry when its date comes and asks the provider
// for a new timeline when the reload policy says so. Time comes from a Clock and every
// wait goes through a WakeTimer, so the host sleeps between entries (no polling) and a
// test can drive a simulated week with the same code.

#include "platform/widgetkit/clock.h"
#include "platform/widgetkit/widget_configuration.h"

#include <functional>
#include <optional>

namespace platform::widgetkit {

// Wakes the player once, at an absolute instant. A new request replaces the pending one.
class WakeTimer {
public:
    virtual ~WakeTimer() = default;
    virtual void wakeAt(double instant) = 0;  // seconds since the Unix epoch
    virtual void cancel() = 0;
};

class TimelinePlayer {
public:
    using Request = std::function<ViewTimeline()>;
    using Show = std::function<void(const ViewTimelineEntry&)>;

    // The host never asks for timelines more often than this (seconds), whatever the policy.
    static constexpr double kMinimumReloadInterval = 60.0;

    // `clock` and `timer` must outlive the player. `show` is called whenever another entry
    // becomes current (including the first entry of every new timeline).
    TimelinePlayer(const Clock& clock, WakeTimer& timer, Request request, Show show);

    // Asks for a new timeline now and shows its current entry: first display and
    // configuration changes.
    void reload();
    // The wake timer fired (possibly late, or early after a clock change).
    void wake();
    // Forgets the timeline, so the next update asks for a new one (a configuration change
    // while paused).
    void invalidate() { haveTimeline_ = false; }
    // Stops all waking (screen locked, window hidden); resume() catches up at once.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // The pending wake-up instant, if any.
    std::optional<double> nextWake() const { return nextWake_; }
    int timelinesRequested() const { return requests_; }

private:
    void update(bool forceReload);
    void requestTimeline(double now);
    bool reloadDue(double now) const;
    std::optional<double> reloadInstant() const;
    std::size_t currentIndex(double now) const;

    const Clock& clock_;
    WakeTimer& timer_;
    Request request_;
    Show show_;

    ViewTimeline timeline_;
    double requestedAt_ = 0;
    bool haveTimeline_ = false;
    std::optional<std::size_t> shown_;
    std::optional<double> nextWake_;
    bool paused_ = false;
    int requests_ = 0;
};

}  // namespace platform::widgetkit
