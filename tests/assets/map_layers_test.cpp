/*
 * Tests the map layer builders: normalMap and hillshade derive shading from a height grid, the
 * colour scales place data values on a ramp from 0 to 1, the legend draws a scale with its tick
 * labels, and OrthographicView unprojects disc coordinates to latitude and longitude.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "asset-kit/orthographic.h"
#include "asset-kit/relief.h"
#include "legend.h"
#include "map_layers.h"
#include "map_scales.h"

using namespace assets;

TEST(NormalMap, FlatGroundPointsStraightOut) {
    // A constant height has no slope, so every normal is (0, 0, 1), which encodes as the colour
    // (0.5, 0.5, 1).
    const Canvas flat = normalMap(Grid(64, 32, 1234.0f), 8.0);
    for (int y = 0; y < flat.height(); ++y)
        for (int x = 0; x < flat.width(); ++x) {
            const Rgb n = flat.pixel(x, y);
            ASSERT_FLOAT_EQ(n.r, 0.5f);
            ASSERT_FLOAT_EQ(n.g, 0.5f);
            ASSERT_FLOAT_EQ(n.b, 1.0f);
        }
}

TEST(NormalMap, GroundRisingEastwardAndNorthwardTiltsTheNormalWestAndSouth) {
    // Red is +east (+u), green +south (+v, the renderer's bitangent).
    Grid ramp(64, 32);
    for (int r = 0; r < ramp.height; ++r)
        for (int c = 0; c < ramp.width; ++c)
            ramp.at(r, c) = float(100.0 * c - 50.0 * r);  // rises to the east and to the north
    const Rgb n = normalMap(ramp, 8.0).pixel(20, 16);
    EXPECT_LT(n.r, 0.5f);
    EXPECT_GT(n.g, 0.5f);
    EXPECT_GT(n.b, 0.5f);
}

TEST(Hillshade, FlatGroundGetsTheSineOfTheLightAltitude) {
    const Grid shade = hillshade(Grid(16, 8, -3000.0f), 315.0, 40.0, 4.0);
    // With no slope the surface faces straight up, so the shade is sin 40° ≈ 0.643 whatever the
    // 315° azimuth.
    EXPECT_NEAR(shade.at(4, 4), std::sin(40.0 * std::numbers::pi / 180.0), 1e-6);
}

TEST(ColourScales, ZeroIsNeutralAndExtremesReachTheRampEnds) {
    for (const ColourScale& scale : {freeAirScale(), bouguerScale(), crustalFieldScale()}) {
        const Rgb zero = scale.at(0.0);
        EXPECT_NEAR(zero.r, zero.b, 0.02);  // near-white middle of the diverging ramp
        // Values far past either end clamp to the ramp ends, 1 and 0.
        EXPECT_DOUBLE_EQ(scale.scale.position(1e9), 1.0);
        EXPECT_DOUBLE_EQ(scale.scale.position(-1e9), 0.0);
        EXPECT_GT(scale.at(scale.scale.maxValue()).r, scale.at(scale.scale.maxValue()).b);  // positive is red
    }
    const ColourScale elevation = elevationScale();
    EXPECT_LT(elevation.scale.position(-4000), elevation.scale.position(0));
    EXPECT_LT(elevation.scale.position(0), elevation.scale.position(20000));
}

TEST(Legend, TicksUseATrueMinusAndFitTheImage) {
    EXPECT_EQ(tickText(-4.0), "\u22124");
    EXPECT_EQ(tickText(0.2), "0");
    EXPECT_EQ(tickText(3000), "3000");
    const Canvas legend = renderLegend(crustalFieldScale(), 120, 400, 2.0);
    EXPECT_EQ(legend.width(), 120);
    EXPECT_EQ(legend.height(), 400);
}

TEST(Orthographic, CentreAndLimbLandWhereExpected) {
    const OrthographicView view(18.65, 226.2);
    const auto centre = view.unproject(0, 0);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->latitudeDeg, 18.65, 1e-3);
    EXPECT_NEAR(centre->longitudeDeg, 226.2, 1e-3);
    const auto east = OrthographicView(0, 350).unproject(1, 0);
    // One unit east on the equator is 90° past 350°, and 440° wraps to 80°.
    EXPECT_NEAR(east->longitudeDeg, 80.0, 1e-3);  // wraps past 360
    // Off-centre points agree with the exact formula to well under a map pixel (0.088°).
    const auto off = OrthographicView(-60, 10).unproject(-0.3, 0.55);
    // z is the depth of the disc point: √(1 − 0.3² − 0.55²) = √0.6075 ≈ 0.779.
    const double z = std::sqrt(1 - 0.09 - 0.3025), s0 = std::sin(-60 * std::numbers::pi / 180), c0 = std::cos(-60 * std::numbers::pi / 180);
    EXPECT_NEAR(off->latitudeDeg, std::asin(0.55 * c0 + z * s0) * 180 / std::numbers::pi, 1e-3);
    EXPECT_NEAR(off->longitudeDeg, 370 + std::atan2(-0.3, z * c0 - 0.55 * s0) * 180 / std::numbers::pi, 1e-3);
    // 0.8² + 0.8² = 1.28 lies outside the unit disc, so nothing unprojects.
    EXPECT_FALSE(view.unproject(0.8, 0.8));
    EXPECT_NEAR(angularDistanceDeg({0, 10}, {0, 100}), 90.0, 1e-9);
}
