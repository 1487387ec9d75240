/*
 * Declares the widget. body builds an intent configuration from a provider and a content function,
 * and content wraps each entry's view in a black gradient container background. The default
 * constructor supplies fresh images and no clock, so the provider is then default-constructed.
 */
#include "widget/mars_day.h"

#include "widget/mars_day_entry_view.h"

namespace widget {

using namespace platform::widgetkit;

MarsDay::MarsDay() : MarsDay(std::make_shared<WidgetImages>(), nullptr) {}

MarsDay::MarsDay(std::shared_ptr<const WidgetImages> images, const Clock* clock)
    : images_(std::move(images)), clock_(clock) {}

std::shared_ptr<const View> MarsDay::content(const SimpleEntry& entry) const {
    return withContainerBackground(std::make_shared<MarsDayEntryView>(entry, images_),
                                   ContainerBackground::gradientOf(Qt::black));
}

std::shared_ptr<WidgetConfiguration> MarsDay::body() const {
    // The provider gets the clock only when one was given.
    auto provider = clock_ ? std::make_shared<const MarsDayProvider>(*clock_) : std::make_shared<const MarsDayProvider>();
    auto configuration = std::make_shared<IntentConfiguration<MarsDayProvider>>(
        kind, std::move(provider), [self = *this](const SimpleEntry& entry) { return self.content(entry); });
    configuration->configurationDisplayName("Mars Day Widget")
        .description("Mars day for Opportunity, Curiosity or Perseverance")
        .supportedFamilies({WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge})
        .contentMarginsDisabled();
    return configuration;
}

std::vector<std::shared_ptr<const Widget>> MarsDayBundle::body() const {
    return {std::make_shared<const MarsDay>()};
}

}  // namespace widget
