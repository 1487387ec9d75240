#pragma once
// The widget's configuration: which rover and which background. The host stores the two
// parameters per widget instance under the names "rover" and "bgColor".

#include "platform/widgetkit/intent.h"
#include "widget/background_color.h"
#include "widget/rover.h"

#include <functional>

namespace widget {

class MarsDayConfigurationIntent final : public platform::widgetkit::Intent {
public:
    static constexpr const char* kRoverParameter = "rover";
    static constexpr const char* kBgColorParameter = "bgColor";

    MarsDayConfigurationIntent() = default;
    explicit MarsDayConfigurationIntent(platform::widgetkit::IntentArchive coder) : Intent(std::move(coder)) {}

    // Unset reads as 0 (unspecified). A stored value outside the enumeration (only possible
    // if the archive bypassed the host's checks) also reads as unspecified.
    Rover rover() const;
    void setRover(Rover rover);
    BackgroundColor bgColor() const;
    void setBgColor(BackgroundColor color);

    // The intent definition: titles, the two parameters and their cases in the sheet's order.
    static const platform::widgetkit::IntentDefinition& definition();
};

class MarsDayConfigurationIntentResponse;

// The intent's handling protocol. Nothing implements it: the widget resolves nothing itself
// and the host presents and stores the two parameters.
class MarsDayConfigurationIntentHandling {
public:
    virtual ~MarsDayConfigurationIntentHandling() = default;
    virtual void handleMarsDayConfiguration(const MarsDayConfigurationIntent& intent,
                                            const std::function<void(MarsDayConfigurationIntentResponse)>& completion) = 0;
    virtual void confirmMarsDayConfiguration(const MarsDayConfigurationIntent& intent,
                                             const std::function<void(MarsDayConfigurationIntentResponse)>& completion) {}
};

}  // namespace widget
