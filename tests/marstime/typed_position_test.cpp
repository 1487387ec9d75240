#include "marstime/typed_position.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

namespace marstime {
namespace {

// A stand-in for the catalogue: two places, found by their exact lower-case names.
std::optional<NamedPlace> twoPlaces(std::string_view typed) {
    std::string lower(typed);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "gale") return NamedPlace{"Gale", -5.37, 137.81};
    if (lower == "airy-0") return NamedPlace{"Airy-0", -5.07, -0.0001};
    return std::nullopt;
}

TEST(TypedPosition, ReadsEveryWayOfWritingAPosition) {
    const struct {
        const char* text;
        double latitude, eastLongitude;
    } cases[] = {
        {"-4.59, 137.44", -4.59, 137.44},  // signed decimals
        {"-4.59 137.44", -4.59, 137.44},   // without the comma
        {"  -4.59 ,137.44\t", -4.59, 137.44},
        {"4.59S 137.44E", -4.59, 137.44},  // hemisphere letters after
        {"4.59s,137.44e", -4.59, 137.44},
        {"4.59° S, 137.44° E", -4.59, 137.44},
        {"4.59°S 222.56°W", -4.59, 137.44},  // west wraps into 0 … 360 east
        {"18.4N 77.5E", 18.4, 77.5},
        {"18.4N77.5E", 18.4, 77.5},
        {"N 18.4, E 77.5", 18.4, 77.5},      // letters before
        {"S4.59 W222.56", -4.59, 137.44},
        {"77.5E, 18.4N", 18.4, 77.5},        // the letters say which is which
        {"-4.59, -222.56", -4.59, 137.44},   // a negative east longitude is west
        {"−4.59, 137.44", -4.59, 137.44},    // U+2212, the minus sign typography uses
        {"+18.4, +77.5", 18.4, 77.5},
        {"-4.59, 137.44E", -4.59, 137.44},   // a letter on one value alone
        {"18.4\u00a0N\u00a077.5\u00a0E\u00a0", 18.4, 77.5},  // no-break spaces
        {"90, 360", 90, 0},                  // the limits; 360° is the zero meridian
        {"-90, -360", -90, 0},
        {".5, 5.", 0.5, 5},
        {"-0, -0", 0, 0},
        {"18.4º N, 77.5º E", 18.4, 77.5},    // the ordinal sign typed for a degree sign
    };
    for (const auto& c : cases) {
        const auto read = readTypedPosition(c.text);
        ASSERT_TRUE(std::holds_alternative<TypedPosition>(read)) << c.text << ": " << std::get<std::string>(read);
        const auto& p = std::get<TypedPosition>(read);
        EXPECT_DOUBLE_EQ(p.latitude, c.latitude) << c.text;
        EXPECT_NEAR(p.eastLongitude, c.eastLongitude, 1e-12) << c.text;
        EXPECT_FALSE(std::signbit(p.latitude) && p.latitude == 0) << c.text << ": −0 shown as a south latitude";
        EXPECT_TRUE(p.placeName.empty());
    }
}

TEST(TypedPosition, RefusesWithOneSentenceSayingWhatIsWrong) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"", "no position given"},
        {"   ", "no position given"},
        {"-4.59", "gives one value"},
        {"4.59S", "gives one value"},
        {"1, 2, 3", "more than two values"},
        {"1 2 3", "more than two values"},
        {"91, 10", "the latitude '91' lies beyond 90°"},
        {"10N, 361E", "the longitude '361' lies beyond 360°"},
        {"-400, 10", "lies beyond 90°"},
        {"10, 1e5", "is not a position"},  // no exponents
        {"4.5.9, 10", "'4.5.9' is not a number"},
        {"-4.59S, 137.44E", "has both a sign and the letter S"},
        {"4.59E, 137.44", "the latitude takes N or S, not E (the latitude comes first)"},
        {"4.59, 137.44N", "the longitude takes E or W, not N (the longitude comes second)"},
        {"4.59N, 137.44S", "the longitude takes E or W, not S"},
        {"4.59-137.44", "is not a position"},  // two numbers run together
        {"4.59, , 137.44", "is not a position"},
        {"4.59, 137.44,", "is not a position"},
        {"N 4.59 137.44 E", "is not a position"},  // letters before and after mixed
        {"4.59 S 137.44 E E", "is not a position"},
        {"4.59 S 137.44 E 3", "more than two values"},
        {"Gale", "'Gale' is not a position"},   // no lookup: names are not positions
        {"99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999, 1",
         "too long"},
        {"1" "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000, 1",
         "lies beyond 90°"},
    };
    for (const auto& c : cases) {
        const auto read = readTypedPosition(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.text;
        const std::string& error = std::get<std::string>(read);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " → " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_FALSE(error.ends_with('.')) << error;
    }
    // The quoted text is cut to a readable length, at a character boundary, without control bytes.
    const std::string noise = std::string("\x01") + std::string(80, 'x') + "é";
    const std::string error = std::get<std::string>(readTypedPosition(noise));
    EXPECT_NE(error.find("'?xxxx"), std::string::npos) << error;
    EXPECT_NE(error.find("…'"), std::string::npos) << error;
    EXPECT_EQ(error.find('\x01'), std::string::npos);
}

TEST(TypedPosition, NamesGoToTheLookupAndPositionsNever) {
    int calls = 0;
    const PlaceLookup lookup = [&](std::string_view typed) {
        ++calls;
        return twoPlaces(typed);
    };
    auto read = readTypedPosition("  gale ", lookup);
    ASSERT_TRUE(std::holds_alternative<TypedPosition>(read));
    EXPECT_EQ(std::get<TypedPosition>(read), (TypedPosition{-5.37, 137.81, "Gale"}));
    // A name with a digit and a hyphen; its longitude is reduced like a typed one.
    read = readTypedPosition("Airy-0", lookup);
    ASSERT_TRUE(std::holds_alternative<TypedPosition>(read));
    EXPECT_EQ(std::get<TypedPosition>(read).placeName, "Airy-0");
    EXPECT_NEAR(std::get<TypedPosition>(read).eastLongitude, 359.9999, 1e-9);
    EXPECT_EQ(calls, 2);
    // Positions, and texts that are broken positions, never reach the lookup.
    for (const char* text : {"18.4N 77.5E", "18.4N", "4.5.9, 10", "-4.59S 10E", "N S"}) readTypedPosition(text, lookup);
    EXPECT_EQ(calls, 2);
    // A name wins over a broken number before it.
    readTypedPosition("4.5.9 Gale", lookup);
    EXPECT_EQ(calls, 3);
    calls = 2;
    // Words made of hemisphere letters are names.
    read = readTypedPosition("News", lookup);
    EXPECT_EQ(calls, 3);
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_EQ(std::get<std::string>(read),
              "'News' is neither a position (such as -4.59, 137.44 or 4.59S, 137.44E) nor the name of a landmark or "
              "rover site");
    // A lookup that answers nonsense is refused, not passed on.
    const PlaceLookup broken = [](std::string_view) { return NamedPlace{"Nowhere", 120, 0}; };
    read = readTypedPosition("Nowhere", broken);
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_EQ(std::get<std::string>(read), "the place 'Nowhere' has no usable position");
}

TEST(TypedPosition, WritesPositionsThatReadBack) {
    EXPECT_EQ(typedPositionText(-4.5895, 137.4417), "4.59° S, 137.44° E");
    EXPECT_EQ(typedPositionText(-0.001, 359.999), "0.00° N, 0.00° E");
    EXPECT_EQ(typedPositionText(18.65, -133.8), "18.65° N, 226.20° E");
    const auto back = readTypedPosition(typedPositionText(-4.5895, 137.4417));
    ASSERT_TRUE(std::holds_alternative<TypedPosition>(back));
    EXPECT_NEAR(std::get<TypedPosition>(back).latitude, -4.59, 1e-12);
    EXPECT_NEAR(std::get<TypedPosition>(back).eastLongitude, 137.44, 1e-12);
}

}  // namespace
}  // namespace marstime
