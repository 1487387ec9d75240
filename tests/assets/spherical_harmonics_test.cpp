/*
 * Tests the spherical harmonic core: fully normalised Legendre values against closed forms,
 * synthesize turning coefficients into a latitude–longitude grid, analyze recovering coefficients
 * from such a grid, and fromSchmidt converting Schmidt-normalised coefficients.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "asset-kit/spherical_harmonics.h"

using namespace assets;

namespace {
constexpr double kDeg = std::numbers::pi / 180.0;
}

TEST(Legendre, MatchesClosedFormsOfLowDegrees) {
    for (double t : {-0.9, -0.3, 0.0, 0.4, 0.99}) {
        std::vector<double> p;
        // p is filled up to degree 3 in the flat order of ShCoefficients::index; the closed forms
        // use t and u = √(1 − t²).
        legendreFullyNormalised(3, t, p);
        const double u = std::sqrt(1 - t * t);
        EXPECT_NEAR(p[ShCoefficients::index(0, 0)], 1.0, 1e-14);
        EXPECT_NEAR(p[ShCoefficients::index(1, 0)], std::sqrt(3.0) * t, 1e-14);
        EXPECT_NEAR(p[ShCoefficients::index(1, 1)], std::sqrt(3.0) * u, 1e-14);
        EXPECT_NEAR(p[ShCoefficients::index(2, 0)], std::sqrt(5.0) * (3 * t * t - 1) / 2, 1e-14);
        EXPECT_NEAR(p[ShCoefficients::index(2, 1)], std::sqrt(15.0) * t * u, 1e-14);
        EXPECT_NEAR(p[ShCoefficients::index(2, 2)], std::sqrt(15.0) / 2 * u * u, 1e-14);
        EXPECT_NEAR(p[ShCoefficients::index(3, 3)], std::sqrt(35.0 / 8.0) * u * u * u, 1e-13);
    }
}

TEST(Synthesis, SingleHarmonicGivesItsPatternAndAmplitude) {
    ShCoefficients c(4);
    c.c(3, 2) = 2.0;  // 2 P̄_32(sin φ) cos 2λ, P̄_32 = sqrt(105)/2 sin φ cos² φ
    const Grid grid = synthesize(c, 72, 36);
    double peak = 0;
    for (int r = 0; r < grid.height; ++r)
        for (int col = 0; col < grid.width; ++col) {
            // Cell latitudes and longitudes come from the grid itself, so the check does not
            // depend on the cell layout.
            const double lat = grid.latitudeDeg(r) * kDeg, lon = grid.longitudeDeg(col) * kDeg;
            const double expected = 2.0 * std::sqrt(105.0) / 2 * std::sin(lat) * std::cos(lat) * std::cos(lat) *
                                    std::cos(2 * lon);
            ASSERT_NEAR(grid.at(r, col), expected, 1e-5);
            peak = std::max(peak, double(std::abs(grid.at(r, col))));
        }
    // The extreme of sin φ cos² φ is 2/(3√3) at φ = 35.26°.
    EXPECT_NEAR(peak, std::sqrt(105.0) * 2 / (3 * std::sqrt(3.0)), 0.05);
}

TEST(Analysis, RecoversTheCoefficientsOfASynthesisedField) {
    // The fixed seed gives the same coefficients on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    ShCoefficients c(10);
    for (int l = 0; l <= 10; ++l)
        for (int m = 0; m <= l; ++m) {
            c.c(l, m) = value(random);
            // Order 0 has no sine term, so s stays at zero.
            if (m > 0) c.s(l, m) = value(random);
        }
    // A 360 × 180 grid has 1° cells; synthesising and analysing degree 10 on it must round-trip to
    // within 2e-3.
    const ShCoefficients back = analyze(synthesize(c, 360, 180), 10);
    for (int l = 0; l <= 10; ++l)
        for (int m = 0; m <= l; ++m) {
            EXPECT_NEAR(back.c(l, m), c.c(l, m), 2e-3) << l << "," << m;
            EXPECT_NEAR(back.s(l, m), c.s(l, m), 2e-3) << l << "," << m;
        }
}

TEST(Schmidt, DividesEachDegreeBySqrtOfTwoLPlusOne) {
    ShCoefficients schmidt(2);
    schmidt.c(2, 1) = 5.0;
    schmidt.s(2, 2) = -5.0;
    const auto full = fromSchmidt(schmidt);
    // Degree 2 divides by √(2·2 + 1) = √5.
    EXPECT_DOUBLE_EQ(full.c(2, 1), 5.0 / std::sqrt(5.0));
    EXPECT_DOUBLE_EQ(full.s(2, 2), -5.0 / std::sqrt(5.0));
}
