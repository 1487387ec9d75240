// The widget's values and declarations: raw values, the intent, its response and results.

#include "widget/background_color.h"
#include "widget/configuration_app_intent.h"
#include "widget/mars_day.h"
#include "widget/mars_day_configuration_intent.h"
#include "widget/mars_day_configuration_intent_response.h"
#include "widget/resolution_results.h"
#include "widget/rover.h"

#include <gtest/gtest.h>

namespace widget {
namespace {

using platform::widgetkit::EnumResolutionResult;
using platform::widgetkit::WidgetFamily;

// Raw values from −2 to 9 cover values below, inside and above each range: rovers decode 0..3,
// background colours 0..7 and response codes 0..6. Every rover or colour that decodes must encode
// back to the same number.
TEST(RawValues, DecodeOnlyTheirRange) {
    for (long long raw = -2; raw <= 9; ++raw) {
        SCOPED_TRACE(raw);
        const auto rover = roverFromRawValue(raw);
        EXPECT_EQ(rover.has_value(), raw >= 0 && raw <= 3);
        if (rover) {
            EXPECT_EQ(rawValue(*rover), raw);
        }
        const auto color = backgroundColorFromRawValue(raw);
        EXPECT_EQ(color.has_value(), raw >= 0 && raw <= 7);
        if (color) {
            EXPECT_EQ(rawValue(*color), raw);
        }
        const auto code = responseCodeFromRawValue(raw);
        EXPECT_EQ(code.has_value(), raw >= 0 && raw <= 6);
    }
    // Magnitudes of 2^40, far past any case, must also decode to nothing.
    EXPECT_FALSE(roverFromRawValue(1LL << 40));
    EXPECT_FALSE(backgroundColorFromRawValue(-(1LL << 40)));
    // The stored numbers must never move.
    EXPECT_EQ(rawValue(Rover::perseverance), 3);
    EXPECT_EQ(rawValue(BackgroundColor::darkGray), 6);
    EXPECT_EQ(rawValue(BackgroundColor::background), 7);
}

// A fresh intent reads unspecified for both parameters. After setting values, an intent rebuilt
// from archive() reads them back, and the archive holds raw numbers: curiosity as 2, white as 5.
TEST(MarsDayConfigurationIntent, UnsetReadsUnspecifiedAndValuesRoundTripThroughTheArchive) {
    const MarsDayConfigurationIntent fresh;
    EXPECT_EQ(fresh.rover(), Rover::unspecified);
    EXPECT_EQ(fresh.bgColor(), BackgroundColor::unspecified);

    MarsDayConfigurationIntent intent;
    intent.setRover(Rover::curiosity);
    intent.setBgColor(BackgroundColor::white);
    const MarsDayConfigurationIntent restored(intent.archive());
    EXPECT_EQ(restored.rover(), Rover::curiosity);
    EXPECT_EQ(restored.bgColor(), BackgroundColor::white);
    EXPECT_EQ(intent.archive().at("rover"), 2);
    EXPECT_EQ(intent.archive().at("bgColor"), 5);

    // An archive that bypassed the host's checks does not produce an invalid enumeration.
    const MarsDayConfigurationIntent bad({{"rover", 42}, {"bgColor", -1}});
    // Out-of-range archived numbers, rover 42 and bgColor −1, read as unspecified.
    EXPECT_EQ(bad.rover(), Rover::unspecified);
    EXPECT_EQ(bad.bgColor(), BackgroundColor::unspecified);
}

// The definition has exactly two parameters, with one case per raw value (4 rovers, 8 colours) and
// 0 as each default.
TEST(MarsDayConfigurationIntent, DefinitionOffersEveryRawValueOnce) {
    const auto& definition = MarsDayConfigurationIntent::definition();
    ASSERT_EQ(definition.parameters.size(), 2u);
    const auto* rover = definition.find("rover");
    const auto* bg = definition.find("bgColor");
    ASSERT_TRUE(rover && bg);
    EXPECT_EQ(rover->cases.size(), 4u);
    EXPECT_EQ(bg->cases.size(), 8u);
    EXPECT_EQ(rover->defaultValue, 0);
    EXPECT_EQ(bg->defaultValue, 0);
    // validate returns empty text for an acceptable archive and a message otherwise.
    EXPECT_TRUE(definition.validate({{"rover", 3}, {"bgColor", 7}}).empty());
    // The message lists the allowed values in the definition's case order, 7 first and 0 last, so
    // this also fixes that order.
    EXPECT_EQ(definition.validate({{"bgColor", 8}}), "bgColor 8 is not one of 7, 1, 2, 3, 4, 5, 6, 0");
    EXPECT_EQ(definition.validate({{"colour", 1}}), "unknown parameter 'colour'");
}

// Both the default constructor and an empty archive give the unspecified code. The raw codes of
// success (4) and failure (5) are checked against fixed numbers.
TEST(MarsDayConfigurationIntentResponse, CodeFromConstructors) {
    EXPECT_EQ(MarsDayConfigurationIntentResponse().code(), MarsDayConfigurationIntentResponseCode::unspecified);
    EXPECT_EQ(MarsDayConfigurationIntentResponse(platform::widgetkit::IntentArchive{}).code(),
              MarsDayConfigurationIntentResponseCode::unspecified);
    const MarsDayConfigurationIntentResponse success(MarsDayConfigurationIntentResponseCode::success, std::nullopt);
    EXPECT_EQ(static_cast<int>(success.code()), 4);
    EXPECT_FALSE(success.userActivity().has_value());
    // A user activity passed at construction is kept, and setCode replaces the code afterwards.
    MarsDayConfigurationIntentResponse withActivity(MarsDayConfigurationIntentResponseCode::continueInApp,
                                                    platform::widgetkit::UserActivity{"MarsDay"});
    ASSERT_TRUE(withActivity.userActivity());
    EXPECT_EQ(withActivity.userActivity()->activityType, "MarsDay");
    withActivity.setCode(MarsDayConfigurationIntentResponseCode::failure);
    EXPECT_EQ(static_cast<int>(withActivity.code()), 5);
}

// Each result keeps its kind and the enumeration's raw value: opportunity 1, unspecified 0,
// background 7, orange 4.
TEST(ResolutionResults, CarryTheRawValue) {
    const auto rover = RoverResolutionResult::successWithResolvedRover(Rover::opportunity);
    EXPECT_EQ(rover.kind(), EnumResolutionResult::Kind::success);
    EXPECT_EQ(rover.rawValue(), 1);
    const auto confirm = RoverResolutionResult::confirmationRequiredWithRoverToConfirm(Rover::unspecified);
    EXPECT_EQ(confirm.kind(), EnumResolutionResult::Kind::confirmationRequired);
    EXPECT_EQ(confirm.rawValue(), 0);
    const auto bg = BackgroundColorResolutionResult::successWithResolvedBackgroundColor(BackgroundColor::background);
    EXPECT_EQ(bg.rawValue(), 7);
    const auto bgConfirm =
        BackgroundColorResolutionResult::confirmationRequiredWithBackgroundColorToConfirm(BackgroundColor::orange);
    EXPECT_EQ(bgConfirm.kind(), EnumResolutionResult::Kind::confirmationRequired);
    EXPECT_EQ(bgConfirm.rawValue(), 4);
}

// The bundle declares a single widget, and its configuration gives the kind, names, three families
// and disabled content margins.
TEST(MarsDay, DeclaresOneWidgetInTheThreeSystemSizes) {
    const auto widgets = MarsDayBundle().body();
    ASSERT_EQ(widgets.size(), 1u);
    const auto configuration = widgets.front()->body();
    EXPECT_EQ(configuration->kind(), "MarsDay");
    EXPECT_EQ(configuration->displayName(), "Mars Day Widget");
    EXPECT_EQ(configuration->description(), "Mars day for Opportunity, Curiosity or Perseverance");
    EXPECT_EQ(configuration->supportedFamilies(),
              (std::vector{WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge}));
    EXPECT_TRUE(configuration->hasContentMarginsDisabled());
    // Comparing addresses requires the configuration to refer to the definition object itself.
    EXPECT_EQ(&configuration->intentDefinition(), &MarsDayConfigurationIntent::definition());
}

// The intent has a fixed title, no description and no parameters.
TEST(ConfigurationAppIntent, TitledAndParameterless) {
    ConfigurationAppIntent intent;
    EXPECT_EQ(intent.title(), "Configuration");
    EXPECT_FALSE(intent.description().has_value());
    intent.perform();  // finishes with an empty result
}

}  // namespace
}  // namespace widget
