#pragma once
// The configuration intent's response. Nothing in the widget builds one; it completes the
// intent's declaration for the host.

#include "platform/widgetkit/intent.h"

#include <optional>

namespace widget {

// The standard intent response codes, in their usual order.
enum class MarsDayConfigurationIntentResponseCode : int {
    unspecified = 0,
    ready = 1,
    continueInApp = 2,
    inProgress = 3,
    success = 4,
    failure = 5,
    failureRequiringAppLaunch = 6,
};

// std::nullopt for values outside 0..6.
std::optional<MarsDayConfigurationIntentResponseCode> responseCodeFromRawValue(long long raw);

class MarsDayConfigurationIntentResponse final : public platform::widgetkit::IntentResponse {
public:
    using Code = MarsDayConfigurationIntentResponseCode;

    MarsDayConfigurationIntentResponse() = default;
    explicit MarsDayConfigurationIntentResponse(const platform::widgetkit::IntentArchive& coder)
        : IntentResponse(coder) {}
    // Stores `code` and the user activity the widget host reopens the widget with.
    MarsDayConfigurationIntentResponse(Code code, std::optional<platform::widgetkit::UserActivity> userActivity);

    Code code() const { return code_; }
    void setCode(Code code) { code_ = code; }

private:
    Code code_ = Code::unspecified;
};

}  // namespace widget
