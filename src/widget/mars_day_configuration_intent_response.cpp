/*
 * Decodes stored response codes, accepting 0 to 6, and builds a response from a code and an
 * optional user activity.
 */
#include "widget/mars_day_configuration_intent_response.h"

namespace widget {

std::optional<MarsDayConfigurationIntentResponseCode> responseCodeFromRawValue(long long raw) {
    if (raw < 0 || raw > 6) return std::nullopt;
    return static_cast<MarsDayConfigurationIntentResponseCode>(raw);
}

MarsDayConfigurationIntentResponse::MarsDayConfigurationIntentResponse(
    Code code, std::optional<platform::widgetkit::UserActivity> userActivity)
    : code_(code) {
    // The activity is moved into the base setter, even when it is empty.
    setUserActivity(std::move(userActivity));
}

}  // namespace widget
