#pragma once
// The widget declaration and the bundle the widget program runs.

#include "platform/widgetkit/widget_configuration.h"
#include "widget/mars_day_provider.h"
#include "widget/widget_images.h"

#include <memory>
#include <string>

namespace widget {

class MarsDay final : public platform::widgetkit::Widget {
public:
    static constexpr const char* kKind = "MarsDay";
    const std::string kind = kKind;

    // Pictures from the process's resource directory, time from the system clock.
    MarsDay();
    // For tests and tools: other pictures, another clock (must outlive the widget).
    MarsDay(std::shared_ptr<const WidgetImages> images, const platform::widgetkit::Clock* clock);

    std::shared_ptr<platform::widgetkit::WidgetConfiguration> body() const override;

    // The view of one entry as the widget shows it, on its container background.
    std::shared_ptr<const platform::widgetkit::View> content(const SimpleEntry& entry) const;

private:
    std::shared_ptr<const WidgetImages> images_;
    const platform::widgetkit::Clock* clock_;
};

class MarsDayBundle final : public platform::widgetkit::WidgetBundle {
public:
    std::vector<std::shared_ptr<const platform::widgetkit::Widget>> body() const override;
};

}  // namespace widget
