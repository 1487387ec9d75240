#pragma once
// The widget's timeline provider: instants one minute apart, each with the instance's
// rover and background. It computes no Mars time; the view does.

#include "platform/widgetkit/clock.h"
#include "platform/widgetkit/timeline.h"
#include "widget/mars_day_configuration_intent.h"
#include "widget/simple_entry.h"

#include <memory>

namespace widget {

class MarsDayProvider final
    : public platform::widgetkit::IntentTimelineProvider<MarsDayConfigurationIntent, SimpleEntry> {
public:
    static constexpr int kEntriesPerTimeline = 5;
    static constexpr double kEntryInterval = 60.0;  // seconds

    // Reads the current instant from the system clock, or from `clock`, which must outlive
    // the provider.
    MarsDayProvider();
    explicit MarsDayProvider(const platform::widgetkit::Clock& clock);

    // Perseverance on the system background, now.
    SimpleEntry placeholder(const platform::widgetkit::TimelineProviderContext& context) const override;
    // As the placeholder; the configuration is ignored.
    void getSnapshot(const MarsDayConfigurationIntent& configuration,
                     const platform::widgetkit::TimelineProviderContext& context,
                     const std::function<void(SimpleEntry)>& completion) const override;
    // Five entries a minute apart from now, with the configured values; reload at the end.
    void getTimeline(const MarsDayConfigurationIntent& configuration,
                     const platform::widgetkit::TimelineProviderContext& context,
                     const std::function<void(platform::widgetkit::Timeline<SimpleEntry>)>& completion) const override;

private:
    const platform::widgetkit::Clock& clock_;
};

}  // namespace widget
