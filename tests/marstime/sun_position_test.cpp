#include "marstime/mars_ellipsoid.h"
#include "marstime/mars_time_conversion.h"
#include "marstime/solar_angles.h"
#include "marstime/sun_position.h"
#include "marstime/utc_calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace marstime {
namespace {

constexpr double DEG = std::numbers::pi / 180;

SunPosition sunAt(double date) { return sunPosition(MarsTimeConversion::getMarsTime(date, 0)); }

// The expected values are an independent evaluation of the whole published chain from UTC (a
// separate script, its own Julian dates, perturbation sums and leap seconds), not this code.
TEST(SunPosition, MatchesAnIndependentEvaluationOfTheFormulas) {
    struct Case {
        UtcFields utc;
        double longitudeWest, declination, distance;
    };
    const Case cases[] = {
        {{2000, 1, 6, 0, 0, 0}, 174.72703400974797, -25.228292208868528, 1.3935834456132488},   // Ls 277
        {{2004, 1, 4, 4, 35, 0}, 220.88025836586755, -13.293340456763108, 1.4784559499253702},  // Ls 328
        {{2012, 8, 6, 5, 17, 57}, 276.63015734269914, 12.144782849496494, 1.5362446661441538},  // Ls 151
        {{2021, 2, 18, 20, 54, 52}, 334.11813268936993, 2.4250254710154855, 1.571261254673875}, // Ls 6
        {{2024, 1, 1, 0, 0, 0}, 43.18167927589707, 2.7599451074203323, 1.4806849051673214},     // Ls 174
        {{2026, 12, 14, 5, 0, 0}, 159.19529564936, 14.450672709625724, 1.6343633938919175},     // Ls 35
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(formatIso8601(*utcInstant(c.utc)));
        const SunPosition sun = sunAt(*utcInstant(c.utc));
        EXPECT_NEAR(sun.subsolarLongitudeWest, c.longitudeWest, 1e-7);
        EXPECT_NEAR(sun.declination, c.declination, 1e-9);
        EXPECT_NEAR(sun.heliocentricDistance, c.distance, 1e-12);
    }
}

TEST(SunPosition, SubsolarLongitudeStaysInRangeAndMovesWestOneTurnPerSol) {
    const double start = *utcInstant({2024, 1, 1, 0, 0, 0});
    const double sol = 86400 * MarsTimeConversion::EARTH_SECS_PER_MARS_SEC;
    // Before MSD 0 (1873) MTC is negative: the reduction must still land in [0, 360).
    for (const double date : {start, *utcInstant({1800, 1, 1, 0, 0, 0}), *utcInstant({1850, 6, 1, 12, 0, 0})}) {
        const double longitude = sunAt(date).subsolarLongitudeWest;
        EXPECT_GE(longitude, 0);
        EXPECT_LT(longitude, 360);
    }
    // An hour of Mars time is 15 degrees (give or take the equation of time's slow drift).
    const double hour = sol / 24;
    const double step = sunAt(start + hour).subsolarLongitudeWest - sunAt(start).subsolarLongitudeWest;
    EXPECT_NEAR(std::remainder(step, 360), 15, 0.01);
    EXPECT_NEAR(std::remainder(sunAt(start + sol).subsolarLongitudeWest - sunAt(start).subsolarLongitudeWest, 360), 0,
                0.1);
}

TEST(SunPosition, DeclinationStaysWithinTheTiltAndPeaksAtTheSolstices) {
    // One Mars year, 687 days, in steps of a quarter day.
    const double start = *utcInstant({2022, 1, 1, 0, 0, 0});
    double highest = -90, lowest = 90, lsAtHighest = 0, lsAtLowest = 0;
    for (double day = 0; day < 687; day += 0.25) {
        const MarsTime t = MarsTimeConversion::getMarsTime(start + day * 86400, 0);
        const double declination = sunPosition(t).declination;
        ASSERT_LE(std::fabs(declination), 25.5);
        if (declination > highest) highest = declination, lsAtHighest = std::fmod(t.ls, 360);
        if (declination < lowest) lowest = declination, lsAtLowest = std::fmod(t.ls, 360);
    }
    EXPECT_GT(highest, 25);
    EXPECT_LT(lowest, -25);
    EXPECT_NEAR(lsAtHighest, 90, 1);
    EXPECT_NEAR(lsAtLowest, 270, 1);
}

TEST(SunPosition, DistanceLiesBetweenPerihelionAndAphelion) {
    const double start = *utcInstant({2022, 1, 1, 0, 0, 0});
    for (double day = 0; day < 687; day += 1) {
        const double r = sunAt(start + day * 86400).heliocentricDistance;
        ASSERT_GT(r, 1.38);
        ASSERT_LT(r, 1.67);
    }
}

TEST(SolarAngles, ZenithAtTheSubsolarPointNadirAtItsAntipodeHorizonAQuarterTurnAway) {
    const double dates[] = {*utcInstant({2000, 1, 6, 0, 0, 0}), *utcInstant({2012, 8, 6, 5, 17, 57}),
                            *utcInstant({2024, 1, 1, 0, 0, 0}), *utcInstant({2026, 12, 14, 5, 0, 0})};
    for (const double date : dates) {
        const SunPosition sun = sunAt(date);
        SCOPED_TRACE(formatIso8601(date));
        const double lat = sun.declination, west = sun.subsolarLongitudeWest;
        EXPECT_NEAR(solarAngles(sun, lat, west).elevation, 90, 1e-6);
        EXPECT_NEAR(solarAngles(sun, lat, west + 360).elevation, 90, 1e-6);
        EXPECT_NEAR(solarAngles(sun, -lat, west + 180).elevation, -90, 1e-6);
        // Along the equator a quarter turn east and west, and at the poles' side of the great
        // circle: the terminator.
        EXPECT_NEAR(solarAngles(sun, 0, west + 90).elevation, 0, 1e-9);
        EXPECT_NEAR(solarAngles(sun, 0, west - 90).elevation, 0, 1e-9);
        EXPECT_NEAR(solarAngles(sun, lat - 90, west).elevation, 0, 1e-9);
        EXPECT_NEAR(solarAngles(sun, 90 - lat, west + 180).elevation, 0, 1e-9);
    }
}

TEST(SolarAngles, AzimuthPointsTowardTheSubsolarPoint) {
    SunPosition sun;
    sun.subsolarLongitudeWest = 100;
    sun.declination = 20;
    // West of the subsolar point (larger west longitude) the Sun stands to the east, east of it
    // to the west; on its meridian south of it the Sun is due north, north of it due south.
    // (and north of east or west, the Sun standing north of the equator).
    const double eastward = solarAngles(sun, 0, 130).azimuth, westward = solarAngles(sun, 0, 70).azimuth;
    EXPECT_GT(eastward, 0);
    EXPECT_LT(eastward, 90);
    EXPECT_GT(westward, 270);
    EXPECT_NEAR(eastward + westward, 360, 1e-9);
    EXPECT_NEAR(solarAngles(sun, -10, 100).azimuth, 0, 1e-9);
    EXPECT_NEAR(solarAngles(sun, 50, 100).azimuth, 180, 1e-9);
    // An independent evaluation at one place: spherical trigonometry from the zenith angle.
    const double phi = 30 * DEG, delta = 20 * DEG, h = 40 * DEG;  // 140° W: 40° past the Sun
    const double cosZ = std::sin(delta) * std::sin(phi) + std::cos(delta) * std::cos(phi) * std::cos(h);
    const double z = std::acos(cosZ);
    const SolarAngles angles = solarAngles(sun, 30, 140);
    EXPECT_NEAR(angles.elevation, 90 - z / DEG, 1e-9);
    // sin(azimuth) = sin(h) cos(δ) / sin(Z) on the sphere.
    EXPECT_NEAR(std::sin(angles.azimuth * DEG), std::sin(h) * std::cos(delta) / std::sin(z), 1e-9);
    EXPECT_GE(angles.azimuth, 0);
    EXPECT_LT(angles.azimuth, 360);
}

TEST(MarsEllipsoid, PlanetographicLatitudeIsSteeperAwayFromTheEquatorAndPoles) {
    EXPECT_EQ(planetographicLatitude(0), 0);
    EXPECT_DOUBLE_EQ(planetographicLatitude(90), 90);
    EXPECT_DOUBLE_EQ(planetographicLatitude(-90), -90);
    const double ratio = 3396.19 / 3376.20;
    for (const double c : {-60.0, -4.5, 18.65, 45.0, 80.0}) {
        SCOPED_TRACE(c);
        const double g = planetographicLatitude(c);
        EXPECT_NEAR(std::tan(g * DEG), ratio * ratio * std::tan(c * DEG), 1e-12 * (1 + std::fabs(std::tan(c * DEG))));
        EXPECT_GT(std::fabs(g), std::fabs(c));
        EXPECT_NEAR(planetocentricLatitude(g), c, 1e-12);
    }
    // The largest difference, near 45°, is about a third of a degree.
    EXPECT_NEAR(planetographicLatitude(45) - 45, 0.3383, 0.001);
}

}  // namespace
}  // namespace marstime
