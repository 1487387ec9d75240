#pragma once
// A parameterless configuration intent of the newer intents framework. No widget uses it.

#include "platform/widgetkit/intent.h"

#include <string>

namespace widget {

class ConfigurationAppIntent final : public platform::widgetkit::WidgetConfigurationAppIntent {
public:
    std::string title() const override { return "Configuration"; }
};

}  // namespace widget
