#include "platform/widgetkit/timeline_player.h"

#include <algorithm>
#include <limits>

namespace platform::widgetkit {
namespace {

// Clocks may step back (a manual change, a correction after suspend). A timeline that
// starts this far in the future of the clock is stale and asked for again.
constexpr double kClockStepBack = 1.0;  // seconds

}  // namespace

TimelinePlayer::TimelinePlayer(const Clock& clock, WakeTimer& timer, Request request, Show show)
    : clock_(clock), timer_(timer), request_(std::move(request)), show_(std::move(show)) {}

void TimelinePlayer::reload() { update(true); }

void TimelinePlayer::wake() {
    nextWake_.reset();
    update(false);
}

void TimelinePlayer::pause() {
    paused_ = true;
    timer_.cancel();
    nextWake_.reset();
}

void TimelinePlayer::resume() {
    if (!paused_) return;
    paused_ = false;
    update(false);
}

void TimelinePlayer::requestTimeline(double now) {
    timeline_ = request_();
    std::stable_sort(timeline_.entries.begin(), timeline_.entries.end(),
                     [](const auto& a, const auto& b) { return a.date < b.date; });
    requestedAt_ = now;
    haveTimeline_ = true;
    shown_.reset();
    ++requests_;
}

std::optional<double> TimelinePlayer::reloadInstant() const {
    const double earliest = requestedAt_ + kMinimumReloadInterval;
    switch (timeline_.policy.kind()) {
    case TimelineReloadPolicy::Kind::never:
        return std::nullopt;
    case TimelineReloadPolicy::Kind::after:
        return std::max(timeline_.policy.date(), earliest);
    case TimelineReloadPolicy::Kind::atEnd:
        break;
    }
    // The last entry keeps the screen as long as the entries before it did, so a timeline
    // of minutes ends one minute after its last entry and the next one continues seamlessly.
    const auto& entries = timeline_.entries;
    if (entries.empty()) return earliest;
    double end = entries.back().date;
    if (entries.size() >= 2) end += entries.back().date - entries[entries.size() - 2].date;
    return std::max(end, earliest);
}

bool TimelinePlayer::reloadDue(double now) const {
    if (!haveTimeline_) return true;
    if (now < requestedAt_ - kClockStepBack) return true;
    const auto at = reloadInstant();
    return at && now >= *at;
}

std::size_t TimelinePlayer::currentIndex(double now) const {
    // The last entry whose date has come; the first one while none has.
    const auto& entries = timeline_.entries;
    const auto it = std::upper_bound(entries.begin(), entries.end(), now,
                                     [](double t, const ViewTimelineEntry& e) { return t < e.date; });
    return it == entries.begin() ? 0 : static_cast<std::size_t>(it - entries.begin()) - 1;
}

void TimelinePlayer::update(bool forceReload) {
    if (paused_) return;
    double now = clock_.now();
    if (forceReload || reloadDue(now)) {
        requestTimeline(now);
        now = std::max(now, clock_.now());
    }

    if (!timeline_.entries.empty()) {
        const std::size_t index = currentIndex(now);
        if (shown_ != index) {
            shown_ = index;
            show_(timeline_.entries[index]);
        }
    }

    // Sleep until the next entry's date or the reload, whichever comes first.
    double next = std::numeric_limits<double>::infinity();
    for (const auto& entry : timeline_.entries) {
        if (entry.date > now) {
            next = entry.date;
            break;
        }
    }
    if (const auto reload = reloadInstant()) next = std::min(next, *reload);
    if (next == std::numeric_limits<double>::infinity()) {
        nextWake_.reset();
        timer_.cancel();
    } else {
        nextWake_ = next;
        timer_.wakeAt(next);
    }
}

}  // namespace platform::widgetkit
