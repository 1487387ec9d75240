/*
 * Tests the conversions from spherical harmonic models to surface fields: free-air gravity from a
 * gravity model, the Bouguer correction from topography and the radial crustal magnetic field.
 * Each is checked on one or two terms whose value has a closed form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "asset-kit/mars_fields.h"

using namespace assets;

TEST(FreeAirGravity, ScalesByDegreeAndDropsTheFlatteningTerm) {
    GravityModel model;
    model.referenceRadiusM = 3396000.0;
    model.gmM3PerS2 = 4.282837e13;
    model.coefficients = ShCoefficients(4);
    model.coefficients.c(0, 0) = 1.0;
    model.coefficients.c(2, 0) = -8.75e-4;
    model.coefficients.c(3, 0) = 1e-6;
    const auto g = freeAirGravityMGal(model, 4);
    const double surface = model.gmM3PerS2 / (model.referenceRadiusM * model.referenceRadiusM);
    // Degree 0 and the degree-2 zonal term come back as zero; only c(3,0) survives.
    EXPECT_EQ(g.c(0, 0), 0.0);
    EXPECT_EQ(g.c(2, 0), 0.0);
    // The degree-3 term is scaled by l + 1 = 4, and 1e5 turns m/s² into mGal.
    EXPECT_NEAR(g.c(3, 0), surface * 4 * 1e-6 * 1e5, 1e-9);
    // At the north pole P̄_30 = √7: about 1.0 mGal for this tiny term.
    const Grid grid = synthesize(g, 8, 2000);
    EXPECT_NEAR(grid.at(0, 0), surface * 4e-1 * std::sqrt(7.0), 1e-3);
}

TEST(BouguerCorrection, ApproachesTheInfiniteSlabAtHighDegree) {
    ShCoefficients topography(120);
    topography.c(120, 0) = 1000.0;  // metres
    topography.c(2, 0) = 1000.0;
    const auto correction = bouguerCorrectionMGal(topography, 2900.0, 120);
    // Degree 120 is short enough in wavelength to behave like a flat slab, while the degree-2 term
    // is dropped as the next line shows.
    const double slab = 2 * std::numbers::pi * kGravitationalConstant * 2900.0 * 1000.0 * 1e5;  // ≈ 121.6
    EXPECT_NEAR(correction.c(120, 0), slab, slab * 0.005);
    EXPECT_EQ(correction.c(2, 0), 0.0);
}

TEST(CrustalField, DipoleGivesTwiceG10AtThePoleAndFallsWithTheCubeOfDistance) {
    MagneticModel model;
    model.referenceRadiusKm = 3390.0;
    model.coefficients = ShCoefficients(1);
    model.coefficients.c(1, 0) = -1.9;  // nT, Schmidt
    const Grid atSurface = synthesize(radialMagneticFieldNT(model, 3390.0), 4, 4000);
    EXPECT_NEAR(atSurface.at(0, 0), 2 * -1.9, 1e-3);        // north pole: cos θ = 1
    EXPECT_NEAR(atSurface.at(3999, 0), -2 * -1.9, 1e-3);    // south pole
    const Grid twice = synthesize(radialMagneticFieldNT(model, 6780.0), 4, 4000);
    // Doubling the radius divides the dipole field by 2³ = 8.
    EXPECT_NEAR(twice.at(0, 0), 2 * -1.9 / 8, 1e-3);
}
