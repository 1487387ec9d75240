/*
 * Tests the label assets: chooseLabel picks which gazetteer feature names a set of points,
 * labelBands lists the bands labels are drawn on with their centres, aspects and shared images,
 * and upperCase and renderLabel make the label picture. The table mixes a region near the origin,
 * a much larger one, one of a non-regional kind, a distant one and one with no diameter.
 */
#include <gtest/gtest.h>

#include "label_bands.h"
#include "label_chooser.h"
#include "label_image.h"

using namespace assets;

namespace {

GazetteerFeature feature(const char* name, const char* code, double lat, double lon, double diameterKm) {
    return {name, code, lat, lon, diameterKm};
}

const std::vector<GazetteerFeature> kTable = {
    feature("Huge Terra", "TA", 0, 30, 5000),      // reaches (0, 0) only with its rim
    feature("Round Planitia", "PL", 0, 2, 900),     // centred near (0, 0)
    feature("Tiny Crater", "AA", 0, 0, 2000),       // not a regional kind
    feature("Far Mons", "MO", 40, 100, 300),
    feature("Unsized Planum", "PM", 0, 0, 0),
};

}  // namespace

TEST(LabelChooser, PrefersACentredRegionOverAGrazingGiantAndSkipsOtherKinds) {
    const auto choice = chooseLabel(kTable, {{0, 0}}, {});
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->feature.name, "Round Planitia");
    EXPECT_TRUE(choice->covers);
    // For a covering feature the distance runs from the point to the feature's centre, here 2° of
    // arc on the mean radius.
    EXPECT_NEAR(choice->distanceKm, 2 * 3.14159265 / 180 * kMarsMeanRadiusKm, 0.5);

    // Names in the third argument are skipped, so the next feature covering the point is the giant
    // terra.
    const auto second = chooseLabel(kTable, {{0, 0}}, {"Round Planitia"});
    EXPECT_EQ(second->feature.name, "Huge Terra");
}

TEST(LabelChooser, FallsBackToTheNearestEdgeAndNeedsEveryPointOfASharedImage) {
    const auto nearest = chooseLabel(kTable, {{45, 100}}, {});
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->feature.name, "Far Mons");
    EXPECT_FALSE(nearest->covers);
    // Round Planitia covers (0, 0) but not (0, 20): only the terra covers both.
    EXPECT_EQ(chooseLabel(kTable, {{0, 0}, {0, 20}}, {})->feature.name, "Huge Terra");
    // Neither the non-regional kind nor the unsized feature can be chosen, so no choice comes
    // back.
    EXPECT_FALSE(chooseLabel({kTable[2], kTable[4]}, {{0, 0}}, {}));
}

TEST(LabelBands, CentresAspectAndTheSharedImage) {
    const auto& bands = labelBands();
    ASSERT_EQ(bands.size(), 56u);
    const GeoPoint first = bandCentre(bands[0]);  // d = −130, e = −25
    EXPECT_DOUBLE_EQ(first.latitudeDeg, -40.0);
    EXPECT_NEAR(first.longitudeDeg, 65.15, 1e-9);
    EXPECT_NEAR(bandCentre(bands[41]).longitudeDeg, 170.15, 1e-9);  // e = −280 wraps
    EXPECT_EQ(bands[35].image, "label35");
    EXPECT_EQ(bands[41].image, "label35");
    EXPECT_EQ(bands[55].image, "label54");
    // An equatorial band: 36° of arc at ≈ 8.07 over a height of 0.9.
    EXPECT_NEAR(bandAspect(bands[18]), 0.2 * 3.14159265 * 8.07 / 0.9, 0.05);
}

TEST(LabelImage, UpperCasesAndMatchesTheBandAspect) {
    EXPECT_EQ(upperCase("Ma'adim Vallis"), "MA'ADIM VALLIS");
    // A combining mark passes through unchanged.
    EXPECT_EQ(upperCase("Harad\u0326"), "HARAD\u0326");
    const Canvas label = renderLabel("Hellas Planitia", 5.0, 64);
    // Aspect 5 at a height of 64 px gives 5 × 64 = 320 px of width.
    EXPECT_EQ(label.width(), 320);
    EXPECT_EQ(label.height(), 64);
    EXPECT_EQ(label.alpha(0, 0), 0.0f);                 // transparent ground
    float most = 0;
    for (int x = 0; x < label.width(); ++x) most = std::max(most, label.alpha(x, 32));
    EXPECT_GT(most, 0.9f);                              // text across the middle
}
