#include "catalogue/location_parser.h"
#include "catalogue/mars_data_manager.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct ParseCase {
    const char* text;
    double latitude;
    double longitude;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseLocationTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseLocationTable, GivesGlobeCoordinatesThroughFloatPrecision) {
    const ParseCase& c = GetParam();
    auto parsed = parseLocationText(c.text);
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(parsed->latitude, c.latitude) << c.text;
    EXPECT_EQ(parsed->longitude, c.longitude) << c.text;
    // A trailing non-ASCII space takes the full Unicode path, which must agree with the fast one.
    auto unicode = parseLocationText(std::string(c.text) + "\u2003");
    ASSERT_TRUE(unicode);
    EXPECT_EQ(*unicode, *parsed) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseLocationTable,
    ::testing::Values(
        ParseCase{"12.3N, 45.6E", -12.300000190734863, 135.5999984741211},
        ParseCase{"12.3n,45.6e", -12.300000190734863, 135.5999984741211},       // any letter case
        ParseCase{" 12.3 N ,\t45.6\nE ", -12.300000190734863, 135.5999984741211},  // any spacing
        ParseCase{"12.3 S, 45.6 W", 12.300000190734863, 44.400001525878906},
        ParseCase{"5.4N, 180", -5.400000095367432, 180},                 // no east/west letter: unchanged
        ParseCase{"-12.3, 45.6", -12.300000190734863, 45.599998474121094},  // signs instead of letters
        ParseCase{"12.3°N, 45.6°E", 12.300000190734863, 45.599998474121094},  // degree signs: nothing matches
        ParseCase{"12,5N, 45,6E", 12, 5},                                // decimal commas split the numbers
        ParseCase{"5.37S, 137.81E", 5.369999885559082, 227.80999755859375},
        ParseCase{"0.00N, 0.00E", -0.0, 90},
        ParseCase{"1e1N, 2.5E+1E", 11, 2.5},      // letters inside numbers are dropped and spoil the directions
        ParseCase{"xN, yE", 0, 0},                // parts without a number read 0
        ParseCase{"N, E", -0.0, 90},
        ParseCase{"100000000000000000000000000000000000000000N, 1E",  // beyond float range
                  -std::numeric_limits<double>::infinity(), 91},
        // Below the smallest float: zero, as strtof reads it, never infinity.
        ParseCase{"0.00000000000000000000000000000000000000000000000000001, 0", 0, 0},
        ParseCase{"-0.00000000000000000000000000000000000000000000000000001, 0", -0.0, 0},
        ParseCase{"0.00000000000000000000000000000000000000000000000000001N, 0E", -0.0, 90},
        ParseCase{"0.00000000000000000000000000000000000000000000000000001S, 0.00000000000000000000000000000000000000000000000000001W", 0, 90},
        // Just above the smallest subnormal float: the nearest float, not zero.
        ParseCase{"0.0000000000000000000000000000000000000000000015N, 0", -double(std::numeric_limits<float>::denorm_min()), 0}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return "case" + std::to_string(info.index); });

TEST(ParseLocation, MalformedTextsKeepZero) {
    for (const char* text : {"", "12.3N", "12.3N 45.6E", "no position"}) {
        EXPECT_FALSE(parseLocationText(text).has_value()) << text;
        EXPECT_EQ(MarsDataManager::parseLocation(text), (GlobeCoordinates{0, 0})) << text;
    }
    // Two numbers but fewer than two direction parts cannot happen (the commas are shared), yet
    // three parts are fine: extra parts are ignored.
    ASSERT_TRUE(parseLocationText("1N, 2E, 3W"));
    EXPECT_EQ(parseLocationText("1N, 2E, 3W")->longitude, 92);
}

TEST(ParseLocation, UsesUnicodeCaseMappingAndWhiteSpace) {
    // U+2003 EM SPACE is white space; a fullwidth letter upper-cases but is not ASCII "N".
    EXPECT_EQ(parseLocationText("1\u2003n,\u20032e")->latitude, -1);
    EXPECT_EQ(parseLocationText("1\uFF4E, 2e")->latitude, 1);
}

}  // namespace
