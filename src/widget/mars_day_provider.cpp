/*
 * Builds the widget's timelines from a clock. The placeholder and the snapshot both return a fixed
 * Perseverance entry at the current instant. getTimeline stamps kEntriesPerTimeline entries
 * kEntryInterval seconds apart with the configured choices. Each method calls its completion
 * synchronously, once.
 */
#include "widget/mars_day_provider.h"

namespace widget {

using platform::widgetkit::Clock;
using platform::widgetkit::SystemClock;
using platform::widgetkit::Timeline;
using platform::widgetkit::TimelineProviderContext;
using platform::widgetkit::TimelineReloadPolicy;

namespace {

// This is a function-local static, so the default clock outlives every provider that refers to it.
const Clock& systemClock() {
    static const SystemClock clock;
    return clock;
}

}  // namespace

MarsDayProvider::MarsDayProvider() : clock_(systemClock()) {}

MarsDayProvider::MarsDayProvider(const Clock& clock) : clock_(clock) {}

SimpleEntry MarsDayProvider::placeholder(const TimelineProviderContext&) const {
    return {clock_.now(), BackgroundColor::background, Rover::perseverance};
}

void MarsDayProvider::getSnapshot(const MarsDayConfigurationIntent&, const TimelineProviderContext& context,
                                  const std::function<void(SimpleEntry)>& completion) const {
    completion(placeholder(context));
}

void MarsDayProvider::getTimeline(const MarsDayConfigurationIntent& configuration, const TimelineProviderContext&,
                                  const std::function<void(Timeline<SimpleEntry>)>& completion) const {
    const double now = clock_.now();
    Timeline<SimpleEntry> timeline;
    // atEnd asks the host to reload after the last entry, here at now + 240 s.
    timeline.policy = TimelineReloadPolicy::atEnd();
    for (int i = 0; i < kEntriesPerTimeline; ++i) {
        // Unix time has no leap seconds, so a calendar minute is always 60 s here.
        timeline.entries.push_back({now + i * kEntryInterval, configuration.bgColor(), configuration.rover()});
    }
    completion(std::move(timeline));
}

}  // namespace widget
