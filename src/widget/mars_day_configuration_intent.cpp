/*
 * Reads and writes the two configuration parameters as raw integers and decodes them with
 * range-checked conversions. It also defines both parameters and their cases for the host's sheet.
 */
#include "widget/mars_day_configuration_intent.h"

namespace widget {

using platform::widgetkit::IntentDefinition;

Rover MarsDayConfigurationIntent::rover() const {
    // An unset parameter reads as 0, and an out-of-range value decodes to nothing; both end as
    // unspecified.
    return roverFromRawValue(parameter(kRoverParameter).value_or(0)).value_or(Rover::unspecified);
}

void MarsDayConfigurationIntent::setRover(Rover rover) { setParameter(kRoverParameter, rawValue(rover)); }

BackgroundColor MarsDayConfigurationIntent::bgColor() const {
    return backgroundColorFromRawValue(parameter(kBgColorParameter).value_or(0)).value_or(BackgroundColor::unspecified);
}

void MarsDayConfigurationIntent::setBgColor(BackgroundColor color) {
    setParameter(kBgColorParameter, rawValue(color));
}

const IntentDefinition& MarsDayConfigurationIntent::definition() {
    // Built once on the first call and then shared. Cases are listed in the sheet's order, not by
    // raw value, so the default 0 comes last in each list.
    static const IntentDefinition definition{
        "Mars Day",
        {
            {kRoverParameter,
             "Rover",
             {{3, "Perseverance"}, {2, "Curiosity"}, {1, "Opportunity"}, {0, "Default (Perseverance)"}},
             0},
            {kBgColorParameter,
             "Background",
             {{7, "System"},
              {1, "Red"},
              {2, "Blue"},
              {3, "Green"},
              {4, "Orange"},
              {5, "White"},
              {6, "Dark Gray"},
              {0, "Default (System)"}},
             0},
        }};
    return definition;
}

}  // namespace widget
