/*
 * Tests sampling of the surface grids along a path of geodesic segments. profileAlongPath gives
 * samples no farther apart than a step, a sample at each segment end, and per-layer summaries.
 * evenlySpacedSamples gives a fixed number of samples spaced evenly over the whole length. Real
 * shipped grids are checked against direct readouts at Olympus Mons and in Hellas. A synthetic
 * grid whose layers rise linearly with longitude lets minima, maxima, climbs and distance-weighted
 * means be predicted exactly. The tests also cover degenerate and oversized requests, which must
 * be rejected with std::invalid_argument.
 */
#include "measure/path_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace measure {
namespace {

using globe::SurfaceGrids;
using globe::SurfaceLayer;
using globe::SurfaceReadout;

// Loads the shipped grids once per process through a function-local static. A load error is
// thrown, so every test that uses them fails with the loader's message.
const SurfaceReadout& shippedReadout() {
    static const SurfaceReadout readout = [] {
        auto loaded = SurfaceGrids::load(std::filesystem::path(AREOLUX_TEST_RESOURCE_DIR) / "surface_grids.bin");
        if (auto* error = std::get_if<std::string>(&loaded)) throw std::runtime_error(*error);
        return SurfaceReadout(std::move(std::get<SurfaceGrids>(loaded)));
    }();
    return readout;
}

// A 5° grid whose layers are straight lines in the longitude, so the bilinear readout gives
// them exactly (away from the seam at 0°): elevation 100 m a degree, free-air flat, Bouguer
// 2 mGal a degree, radial field −100 nT a degree.
SurfaceReadout rampReadout() {
    // 72 by 36 cells of 5° each, covering the whole globe.
    const int width = 72, height = 36;
    std::vector<float> elevation, flat, bouguer, field;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            // Cell centres: column 0 sits at 2.5° E and column 71 at 357.5° E.
            const float longitude = (col + 0.5f) * 5;
            elevation.push_back(100 * longitude);
            flat.push_back(0);
            bouguer.push_back(2 * longitude);
            field.push_back(-100 * longitude);
        }
    }
    // The layer order matches SurfaceLayer: elevation, free-air, Bouguer, radial field. Quantising
    // the grid to 16-bit steps is why the tests below allow small tolerances.
    return SurfaceReadout(SurfaceGrids::quantized(width, height, {elevation, flat, bouguer, field}));
}

const std::vector<SurfacePoint> OLYMPUS_TO_HELLAS{
    {-4.5895, 137.4417},  // Bradbury Landing
    {18.65, 226.2},       // Olympus Mons' summit
    {-42.4, 70.5},        // Hellas' floor
};

TEST(PathProfile, DistancesRiseToTheTotalWithTheSegmentEndsAmongTheSamples) {
    const SurfaceReadout& readout = shippedReadout();
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        const PathProfile profile = profileAlongPath(OLYMPUS_TO_HELLAS, closed, readout);
        const PathMeasurement measured = measurePath(OLYMPUS_TO_HELLAS, closed);
        ASSERT_EQ(profile.segmentEndsKm.size(), measured.segments.size());
        // The profile must reuse measurePath's lengths exactly, so == is used rather than a
        // tolerance.
        EXPECT_EQ(profile.totalKm, measured.totalKm);
        ASSERT_FALSE(profile.samples.empty());
        EXPECT_EQ(profile.samples.front().distanceKm, 0);
        EXPECT_EQ(profile.samples.back().distanceKm, profile.totalKm);
        const double step = gridStepKm(readout.grids());
        // The default step is about 7.37 km, which is half a grid cell.
        EXPECT_NEAR(step, 7.37, 0.01);
        for (std::size_t i = 1; i < profile.samples.size(); ++i) {
            const double gap = profile.samples[i].distanceKm - profile.samples[i - 1].distanceKm;
            ASSERT_GT(gap, 0) << i;
            // The relative slack of 1e−12 allows only for rounding in the distances, not for a
            // longer gap.
            ASSERT_LE(gap, step * (1 + 1e-12)) << i;
        }
        // Each segment ends at its listed distance, on the path's next point.
        double end = 0;
        for (std::size_t s = 0; s < measured.segments.size(); ++s) {
            end += measured.segments[s].lengthKm;
            EXPECT_EQ(profile.segmentEndsKm[s], end);
            // The modulo sends the closing segment of a closed path back to the first point.
            const SurfacePoint& corner = OLYMPUS_TO_HELLAS[(s + 1) % OLYMPUS_TO_HELLAS.size()];
            const auto at = std::find_if(profile.samples.begin(), profile.samples.end(),
                                         [&](const ProfileSample& p) { return p.distanceKm == profile.segmentEndsKm[s]; });
            ASSERT_NE(at, profile.samples.end()) << s;
            EXPECT_EQ(at->latitude, corner.latitude);
            EXPECT_EQ(at->eastLongitude, corner.eastLongitude);
        }
    }
}

TEST(PathProfile, ReadsWhatTheReadoutShowsAtOlympusMonsAndInHellas) {
    const SurfaceReadout& readout = shippedReadout();
    const PathProfile profile = profileAlongPath(OLYMPUS_TO_HELLAS, false, readout);
    // The summit is the sample that ends the first segment.
    const ProfileSample& summit = *std::find_if(profile.samples.begin(), profile.samples.end(), [&](const auto& p) {
        return p.distanceKm == profile.segmentEndsKm[0];
    });
    const ProfileSample& floor = profile.samples.back();
    const globe::SurfaceReading summitReading = *readout.sample(18.65, 226.2);
    const globe::SurfaceReading floorReading = *readout.sample(-42.4, 70.5);
    EXPECT_EQ(summit.value(SurfaceLayer::elevation), summitReading.elevationM);
    EXPECT_EQ(summit.value(SurfaceLayer::freeAirGravity), summitReading.freeAirMGal);
    EXPECT_EQ(summit.value(SurfaceLayer::bouguerGravity), summitReading.bouguerMGal);
    EXPECT_EQ(summit.value(SurfaceLayer::radialField), summitReading.radialFieldNT);
    EXPECT_EQ(floor.value(SurfaceLayer::elevation), floorReading.elevationM);
    EXPECT_GT(summitReading.elevationM, 18000);
    EXPECT_LT(floorReading.elevationM, -6000);
    // The path's heights span the two; the climb is at least the way up and down again.
    const LayerSummary& height = profile.summary(SurfaceLayer::elevation);
    EXPECT_GE(height.maximum, summitReading.elevationM);
    EXPECT_LE(height.minimum, floorReading.elevationM);
    // From the start, the path must climb at least up to the summit.
    EXPECT_GE(height.ascent, summitReading.elevationM - profile.samples.front().values[0]);
    EXPECT_GE(height.descent, summitReading.elevationM - floorReading.elevationM);
    // The total climb minus the total descent is the net change from the first sample to the last.
    EXPECT_NEAR(height.ascent - height.descent, floorReading.elevationM - profile.samples.front().values[0], 1e-6);
    EXPECT_GT(height.mean, height.minimum);
    EXPECT_LT(height.mean, height.maximum);
}

TEST(PathProfile, SummarisesEveryLayerInItsOwnPlace) {
    const SurfaceReadout readout = rampReadout();
    // East 70°, then back west 40°, along the equator.
    const std::vector<SurfacePoint> path{{0, 10}, {0, 80}, {0, 40}};
    // A step of 50 km keeps the sample count small. The 16-bit tolerance still holds, because the
    // layers are linear between cell centres.
    const PathProfile profile = profileAlongPath(path, false, readout, 50);
    const double eastKm = profile.segmentEndsKm[0], westKm = profile.segmentEndsKm[1] - eastKm;
    const struct {
        SurfaceLayer layer;
        double perDegree;
    } ramps[] = {{SurfaceLayer::elevation, 100}, {SurfaceLayer::freeAirGravity, 0},
                 {SurfaceLayer::bouguerGravity, 2}, {SurfaceLayer::radialField, -100}};
    for (const auto& r : ramps) {
        SCOPED_TRACE(int(r.layer));
        const LayerSummary& s = profile.summary(r.layer);
        // Steeper ramps lose more in quantisation, so the tolerance grows with the slope.
        const double tolerance = 0.02 + std::fabs(r.perDegree) * 1e-3;  // the grid's 16-bit steps
        EXPECT_NEAR(s.minimum, std::min(10 * r.perDegree, 80 * r.perDegree), tolerance);
        EXPECT_NEAR(s.maximum, std::max(10 * r.perDegree, 80 * r.perDegree), tolerance);
        const double rise = 70 * r.perDegree, fall = 40 * r.perDegree;
        // For elevation the path rises 7000 and falls 4000, so ascent is 7000 and descent is 4000.
        // For the radial field at −100 a degree, the rise is −7000 and the fall is −4000, so
        // ascent is 4000 and descent is 7000.
        EXPECT_NEAR(s.ascent, std::max(rise, 0.0) + std::max(-fall, 0.0), tolerance * 4);
        EXPECT_NEAR(s.descent, std::max(-rise, 0.0) + std::max(fall, 0.0), tolerance * 4);
        // Weighted by distance: 70° averaging 45°, then 40° averaging 60°.
        EXPECT_NEAR(s.mean, r.perDegree * (45 * eastKm + 60 * westKm) / (eastKm + westKm), tolerance);
    }
}

TEST(PathProfile, EvenSamplesForATable) {
    const SurfaceReadout readout = rampReadout();
    const std::vector<SurfacePoint> path{{0, 10}, {0, 50}, {0, 90}};
    // Five samples over 80° of equator, 20° apart.
    const std::vector<ProfileSample> samples = evenlySpacedSamples(path, false, readout, 5);
    const double total = measurePath(path, false).totalKm;
    ASSERT_EQ(samples.size(), 5u);
    const double longitudes[] = {10, 30, 50, 70, 90};
    for (std::size_t k = 0; k < 5; ++k) {
        // The k-th sample sits at k/4 of the total length. The last one is also checked for exact
        // equality below.
        EXPECT_NEAR(samples[k].distanceKm, total * double(k) / 4, 1e-9);
        EXPECT_NEAR(samples[k].eastLongitude, longitudes[k], 1e-9);
        EXPECT_NEAR(samples[k].latitude, 0, 1e-12);
        EXPECT_NEAR(samples[k].value(SurfaceLayer::elevation), 100 * longitudes[k], 0.3);  // 16-bit steps
    }
    EXPECT_EQ(samples.back().distanceKm, total);
    // A count of 1 gives a single sample, and a count of 0 gives none.
    EXPECT_EQ(evenlySpacedSamples(path, false, readout, 1).size(), 1u);
    EXPECT_TRUE(evenlySpacedSamples(path, false, readout, 0).empty());
}

TEST(PathProfile, OnePointTwiceAndBadInput) {
    const SurfaceReadout readout = rampReadout();
    // One point: one sample and no segment.
    const std::vector<SurfacePoint> one{{0, -340}};
    PathProfile profile = profileAlongPath(one, false, readout);
    ASSERT_EQ(profile.samples.size(), 1u);
    // A longitude of −340 is normalised to 20° E.
    EXPECT_EQ(profile.samples[0].eastLongitude, 20);
    EXPECT_TRUE(profile.segmentEndsKm.empty());
    // With a single sample, the mean is that sample's value.
    EXPECT_EQ(profile.summary(SurfaceLayer::elevation).mean, profile.samples[0].values[0]);
    // A point given twice is a segment of no length: no sample of its own, its end still listed.
    const std::vector<SurfacePoint> twice{{0, 20}, {0, 20}, {0, 30}};
    profile = profileAlongPath(twice, false, readout);
    // The zero-length first segment still lists its end, at distance 0.
    EXPECT_EQ(profile.segmentEndsKm.front(), 0);
    // No second sample is taken at distance 0, so the sample at index 1 already lies along the 20°
    // to 30° segment.
    EXPECT_GT(profile.samples[1].distanceKm, 0);
    EXPECT_TRUE(profileAlongPath({}, false, readout).samples.empty());
    const std::vector<SurfacePoint> bad{{0, 0}, {95, 0}};
    // A latitude of 95° is outside [−90, 90] and is rejected.
    EXPECT_THROW(profileAlongPath(bad, false, readout), std::invalid_argument);
    EXPECT_THROW(profileAlongPath(twice, false, readout, -1), std::invalid_argument);
    EXPECT_THROW(profileAlongPath(twice, false, readout, 1e-9), std::invalid_argument);  // 600 billion samples
    EXPECT_THROW(evenlySpacedSamples(twice, false, readout, 20'000'000), std::invalid_argument);
    EXPECT_THROW(evenlySpacedSamples(twice, false, readout, MAX_PROFILE_SAMPLES + 1), std::invalid_argument);
    // A short command line can ask for a long path: a thousand points half a planet apart would
    // take 1.4 million samples at the grid's step. Refused before any is taken, naming the limit.
    std::vector<SurfacePoint> zigzag;
    for (int i = 0; i < 1000; ++i) zigzag.push_back({0, i % 2 == 0 ? 0.0 : 179.0});
    try {
        // A step of 7.37 km is close to the grid's own step, so only the total number of samples,
        // not the step, can cause the refusal.
        profileAlongPath(zigzag, false, readout, 7.37);
        ADD_FAILURE() << "a path of 1.4 million samples was taken";
    } catch (const std::invalid_argument& refusal) {
        EXPECT_NE(std::string(refusal.what()).find("half a million samples"), std::string::npos) << refusal.what();
    }
}

}  // namespace
}  // namespace measure
