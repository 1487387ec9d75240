/*
 * Checks the dot looks: where rimV puts the rim, how renderDot lays a look's colour rings from the
 * centre row out to that rim and paints everything past it with the last ring, and that the
 * normal, highlighted and selected looks differ in their main ring.
 */
#include <gtest/gtest.h>

#include "dot_looks.h"

using namespace assets;

TEST(DotLooks, RimLiesWhereTheDiscMapsItsTopFaceEdge) {
    EXPECT_NEAR(rimV(0.01, 0.05, 0.05), 0.4545, 1e-4);
    EXPECT_NEAR(rimV(0.01, 0.15, 0.15), 0.4839, 1e-4);
}

TEST(DotLooks, BandsBecomeRingsFromCentreToRimAndTheRestIsRim) {
    const DotLook look = selectedDotLook();
    const double rim = rimV(0.01, 0.15, 0.15);
    const Canvas image = renderDot(look, rim, 8, 512);
    // Turns a fraction of the rim into a row: with rim ≈ 0.4839 over 512 rows, 0.35 gives row 86
    // and 0.95 gives row 235.
    const auto rowAt = [&](double fraction) { return int(fraction * rim * 512); };
    const Rgb centre = image.pixel(3, 0), ring = image.pixel(3, rowAt(0.35));
    const Rgb edge = image.pixel(3, rowAt(0.95)), back = image.pixel(3, 500);
    EXPECT_FLOAT_EQ(centre.r, look.rings[0].colour.r);
    EXPECT_FLOAT_EQ(ring.g, look.rings[1].colour.g);
    EXPECT_FLOAT_EQ(edge.b, look.rings.back().colour.b);
    EXPECT_FLOAT_EQ(back.r, look.rings.back().colour.r);
    // Every column is the same: the look is round.
    EXPECT_FLOAT_EQ(image.pixel(0, rowAt(0.35)).r, image.pixel(7, rowAt(0.35)).r);
}

TEST(DotLooks, TheThreeLooksDifferInTheirMainRing) {
    const Rgb normal = normalDotLook().rings[0].colour;
    const Rgb highlighted = highlightedDotLook().rings[1].colour;
    const Rgb selected = selectedDotLook().rings[1].colour;
    EXPECT_GT(normal.g, 0.9f);         // white
    EXPECT_LT(highlighted.r, 0.3f);    // cyan
    EXPECT_LT(selected.b, 0.3f);       // red
}
