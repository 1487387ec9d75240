/*
 * Checks scaleBarFor, which turns a map scale in kilometres per pixel and a pixel budget into the
 * longest bar that fits, with its label, or into nothing when the input is unusable. Every
 * expected length in the table is 1, 2 or 5 times a power of ten.
 */
#include "measure/scale_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace measure {
namespace {

TEST(ScaleBar, TheLongestRoundDistanceThatFits) {
    const struct {
        double kmPerPixel, maximumPixels;
        double lengthKm;
        const char* label;
    } cases[] = {
        {10, 120, 1000, "1000 km"},  // 1200 km fit
        {10, 100, 1000, "1000 km"},  // exactly a power of ten
        {10, 99.9, 500, "500 km"},
        {3.3, 120, 200, "200 km"},   // 396 km
        {0.05, 120, 5, "5 km"},
        {0.001, 150, 0.1, "100 m"},
        {0.0001, 25, 0.002, "2 m"},
        {30, 200, 5000, "5000 km"},
    };
    for (const auto& c : cases) {
        const auto bar = scaleBarFor(c.kmPerPixel, c.maximumPixels);
        ASSERT_TRUE(bar) << c.label;
        EXPECT_DOUBLE_EQ(bar->lengthKm, c.lengthKm) << c.label;
        EXPECT_EQ(bar->label, c.label);
        // The one-part-in-10^12 slack allows for rounding when the bar exactly fills the budget,
        // as when 1000 km at 10 km per pixel is exactly 100 pixels.
        EXPECT_LE(bar->lengthPixels, c.maximumPixels * (1 + 1e-12)) << c.label;
        EXPECT_GT(bar->lengthPixels, c.maximumPixels * 0.39) << c.label;  // at worst 2 of 5 (just under 5 fits 2)
    }
    // Zero, negative, infinite and NaN scales each yield no bar.
    for (const double scale : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_FALSE(scaleBarFor(scale, 100)) << scale;
    // 100 pixels at 1e-9 km each span only 0.1 millimetre.
    EXPECT_FALSE(scaleBarFor(1e-9, 100));  // not a metre
    // A zero pixel budget leaves no room for any bar.
    EXPECT_FALSE(scaleBarFor(1, 0));
}

}  // namespace
}  // namespace measure
