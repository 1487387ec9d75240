/*
 * Tests the two-way conversion between GlobeCoordinates and the catalogue's position text. In
 * GlobeCoordinates a positive latitude means south, and the longitude is stored as the east
 * longitude plus 90. formatPositionText rounds both values to two decimals and wraps the longitude
 * into 0–360 east. parsePositionText accepts looser typing and returns nothing for text that is
 * not a position.
 */
#include "catalogue/position_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(PositionText, WritesTheCatalogueFormat)
{
    // Each case is given as stored coordinates, so the longitude carries the +90. For example,
    // {5.37, 227.81} is printed as "5.37S, 137.81E".
    const struct {
        GlobeCoordinates position;
        const char* text;
    } cases[] = {
        {{5.37, 137.81 + 90}, "5.37S, 137.81E"},        // Gale, as the catalogue lists it
        {{-18.41, 77.69 + 90}, "18.41N, 77.69E"},       // Jezero
        {{0.001, 220 + 90}, "0.00N, 220.00E"},          // rounds to the equator: north, never "-0.00"
        {{-0.004, 90}, "0.00N, 0.00E"},
        {{4.594, 90 - 137.44}, "4.59S, 222.56E"},      // a west longitude wraps into 0–360 east
        {{90, 90 + 359.999}, "90.00S, 0.00E"},          // 359.999 rounds to 360: the zero meridian
        {{-12.345, 90 + 720 + 10}, "12.35N, 10.00E"},  // whole turns fall away
    };
    // Streaming the expected text names the failing case, because several cases print similar
    // numbers.
    for (const auto& c : cases) EXPECT_EQ(formatPositionText(c.position), c.text) << c.text;
}

TEST(PositionText, ReadsWhatItWritesAndWhatPeopleType)
{
    const struct {
        const char* text;
        double latitude, eastLongitude;
    } cases[] = {
        {"5.37S, 137.81E", 5.37, 137.81},
        {"18.4N, 77.5E", -18.4, 77.5},
        {" 18.4 n ,77.5 e ", -18.4, 77.5},
        {"18.4°N, 77.5°E", -18.4, 77.5},
        {"4.59S, 222.56W", 4.59, -222.56},
        {"90N, 360E", -90, 360},
        {"+1.5S, .5E", 1.5, 0.5},
    };
    for (const auto& c : cases) {
        const auto parsed = parsePositionText(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_NEAR(parsed->latitude, c.latitude, 1e-5) << c.text;
        EXPECT_NEAR(parsed->longitude, c.eastLongitude + 90, 1e-4) << c.text;
    }
    // A written position reads back within its rounding.
    const GlobeCoordinates gale{5.3712, 227.8149};
    // 5.3712 prints as "5.37S", so after the round trip the value can differ by up to half of
    // 0.01. The 0.005 tolerance covers that for both coordinates.
    const auto back = parsePositionText(formatPositionText(gale));
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->latitude, gale.latitude, 0.005);
    EXPECT_NEAR(back->longitude, gale.longitude, 0.005);
}

TEST(PositionText, RefusesWhatIsNotAPosition)
{
    // Refused are a missing or swapped hemisphere letter, a missing comma, an extra field, a
    // malformed number, and values beyond 90 latitude or 360 longitude, east or west. Also refused
    // are a look-alike non-ASCII letter and exponent notation.
    for (const char* text : {"", "Gale", "Gale, Crater", "hello, world", "18.4, 77.5", "-18.4, 77.5",
                             "18.4E, 77.5N", "18.4N 77.5E", "18.4N, 77.5E, 3", "18.4.1N, 77.5E", "N, E",
                             "91N, 10E", "10N, 361E", "10N, 400W", "18.4N, 77.5Ẹ", "1e5N, 10E"}) {
        EXPECT_FALSE(parsePositionText(text)) << text;
    }
}

}  // namespace
