#pragma once
// A timeline: the entries a widget shows, each from its date on, and when the host asks
// the provider for the next one.

#include "platform/widgetkit/widget_family.h"

#include <QSizeF>

#include <concepts>
#include <functional>
#include <vector>

namespace platform::widgetkit {

// An entry becomes current at `date` (seconds since 1970-01-01T00:00:00Z).
template <typename T>
concept TimelineEntry = requires(const T& entry) {
    { entry.date } -> std::convertible_to<double>;
};

class TimelineReloadPolicy {
public:
    enum class Kind { atEnd, after, never };

    // Ask again once the last entry has had its turn.
    static TimelineReloadPolicy atEnd() { return TimelineReloadPolicy(Kind::atEnd, 0); }
    // Ask again at the instant `date` (seconds since the Unix epoch).
    static TimelineReloadPolicy after(double date) { return TimelineReloadPolicy(Kind::after, date); }
    // Ask again only when the configuration changes.
    static TimelineReloadPolicy never() { return TimelineReloadPolicy(Kind::never, 0); }

    Kind kind() const { return kind_; }
    double date() const { return date_; }  // meaningful for Kind::after

    friend bool operator==(const TimelineReloadPolicy&, const TimelineReloadPolicy&) = default;

private:
    TimelineReloadPolicy(Kind kind, double date) : kind_(kind), date_(date) {}
    Kind kind_;
    double date_;
};

template <TimelineEntry Entry>
struct Timeline {
    std::vector<Entry> entries;  // in date order
    TimelineReloadPolicy policy = TimelineReloadPolicy::atEnd();
};

// What the host tells a provider about the request.
struct TimelineProviderContext {
    WidgetFamily family = WidgetFamily::systemSmall;
    QSizeF displaySize = familySize(WidgetFamily::systemSmall);  // logical pixels
    bool isPreview = false;  // true in the widget gallery and the configuration sheet
};

// A provider of entries for a widget configured by an intent. Each operation calls its
// completion exactly once before it returns.
template <typename Intent, TimelineEntry Entry>
class IntentTimelineProvider {
public:
    using EntryType = Entry;
    using IntentType = Intent;

    virtual ~IntentTimelineProvider() = default;

    // A stand-in entry shown while the widget loads; no configuration yet.
    virtual Entry placeholder(const TimelineProviderContext& context) const = 0;
    // One entry for the widget gallery and transient displays.
    virtual void getSnapshot(const Intent& configuration, const TimelineProviderContext& context,
                             const std::function<void(Entry)>& completion) const = 0;
    // The entries to show from now on, and when to ask again.
    virtual void getTimeline(const Intent& configuration, const TimelineProviderContext& context,
                             const std::function<void(Timeline<Entry>)>& completion) const = 0;
    // Preconfigured intents offered in the gallery; none by default.
    virtual std::vector<Intent> recommendations() const { return {}; }
};

}  // namespace platform::widgetkit
