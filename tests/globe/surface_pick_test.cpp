// The planet's point under a pick ray, in the globe's own placement of landmarks and rover
// markers; the rover sites' clocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "geometry/uq3d_scene_util.h"
#include "globe/rover_site_clock.h"
#include "globe/surface_pick.h"
#include "marstime/rover_labels.h"

namespace globe {
namespace {

TEST(SurfacePick, FindsThePlaceWhereTheGlobePutsIt)
{
    // Looking at the centre from above a place finds that place, as the markers are placed.
    const struct {
        double latitude, longitude;
    } places[] = {{0, 0}, {18.65, 226.2}, {-42.4, 70.5}, {-4.5895, 137.4417}, {89.5, 10}, {-89.5, 350}, {0, 359.9},
                  {12, 90}, {-12, 270}};
    for (const auto& p : places) {
        const scene::Vector3 eye = UQ3DSceneUtil::vectorFromTheta(p.longitude + 90, -p.latitude, 20);
        const auto found = surfacePointOnRay(eye, {-eye.x, -eye.y, -eye.z}, 8);
        ASSERT_TRUE(found) << p.latitude << ", " << p.longitude;
        EXPECT_NEAR(found->latitudeDeg, p.latitude, 1e-3);
        const double dLon = std::remainder(found->eastLongitudeDeg - p.longitude, 360.0);
        EXPECT_NEAR(dLon, 0, 1e-3 / std::max(1e-3, std::cos(p.latitude * M_PI / 180))) << p.longitude;
        EXPECT_GE(found->eastLongitudeDeg, 0);
        EXPECT_LT(found->eastLongitudeDeg, 360);
    }
}

TEST(SurfacePick, MissesBesideAndBehind)
{
    // A ray passing beside the sphere, one pointing away, and a degenerate one.
    EXPECT_FALSE(surfacePointOnRay({0, 9, 20}, {0, 0, -1}, 8));
    EXPECT_FALSE(surfacePointOnRay({0, 0, 20}, {0, 0, 1}, 8));
    EXPECT_FALSE(surfacePointOnRay({0, 0, 20}, {0, 0, 0}, 8));
    // Grazing the limb still hits; the near side is the one found.
    const auto limb = surfacePointOnRay({0, 7.999f, 20}, {0, 0, -1}, 8);
    ASSERT_TRUE(limb);
    EXPECT_GT(limb->latitudeDeg, 85);
    const auto front = surfacePointOnRay({0, 0, 20}, {0, 0, -1}, 8);
    ASSERT_TRUE(front);
    EXPECT_NEAR(front->eastLongitudeDeg, 270, 1e-9);  // +Z faces 270°E (90°W)
}

RoverSite site(const char* rover, double lat, double lon)
{
    return RoverSite{rover, "Site", lat, lon, "2004-01-04T04:35Z", 0, ""};
}

TEST(RoverSiteClock, LabelsComeFromTheMarsTimeRovers)
{
    const double instant = 1700000000;  // 2023-11-14T22:13:20Z
    EXPECT_EQ(roverSolLabel("Curiosity", instant)->sol, marstime::curiosityLabel(instant).sol);
    EXPECT_EQ(roverSolLabel("Perseverance", instant)->time, marstime::perseveranceLabel(instant).time);
    EXPECT_EQ(roverSolLabel("Opportunity", instant)->sol, marstime::opportunityLabel(instant).sol);
    EXPECT_FALSE(roverSolLabel("Sojourner", instant));
    const marstime::SolLabel c = marstime::curiosityLabel(instant);
    EXPECT_EQ(roverHoverText(site("Curiosity", -4.59, 137.44), instant), "Curiosity · Sol " + c.sol + " · " + c.time);
    EXPECT_EQ(roverHoverText(site("Sojourner", 19, 326), instant), "Sojourner");
}

TEST(RoverSiteClock, SpiritCountsSolsFromItsMissionEpoch)
{
    // Spirit's epoch, 2004-01-03 13:36:15 UTC, is the start of sol 1; a sol is 88775.244 s.
    const double epoch = 1073136975;
    EXPECT_EQ(roverSolLabel("Spirit", epoch)->sol, "001");
    EXPECT_EQ(roverSolLabel("Spirit", epoch)->time, "00:00");
    const double noonOfSol100 = epoch + (99.5 * 86400 + 30) * 1.027491252;  // half a minute past noon
    EXPECT_EQ(roverSolLabel("Spirit", noonOfSol100)->sol, "100");
    EXPECT_EQ(roverSolLabel("Spirit", noonOfSol100)->time, "12:00");
}

TEST(RoverSiteClock, SunIsUpThroughTheLocalDay)
{
    const RoverSite gale = site("Curiosity", -4.59, 137.44);
    // Step through two sols an hour at a time: day and night alternate with local solar time.
    const double start = 1700000000;
    int up = 0;
    for (int hour = 0; hour < 49; ++hour) {
        const double t = start + hour * 3600.0 * 1.027491252;
        const double ltst = localTrueSolarTime(gale, t);
        ASSERT_GE(ltst, 0);
        ASSERT_LT(ltst, 24);
        // Near the equator the Sun rises about 06:00 and sets about 18:00 local solar time;
        // away from those hours the two must agree.
        if (std::abs(ltst - 6) > 1 && std::abs(ltst - 18) > 1) EXPECT_EQ(sunIsUp(gale, t), ltst > 6 && ltst < 18) << ltst;
        EXPECT_EQ(sunIsUp(gale, t), solarElevation(gale, t) > 0);
        if (std::abs(ltst - 12) < 0.5) EXPECT_GT(solarElevation(gale, t), 50) << ltst;
        up += sunIsUp(gale, t);
    }
    EXPECT_NEAR(up, 24, 2);
    // Half a planet away it is the other way round.
    const RoverSite opposite = site("Curiosity", -4.59, std::fmod(137.44 + 180, 360));
    EXPECT_NEAR(std::abs(std::remainder(localTrueSolarTime(opposite, start) - localTrueSolarTime(gale, start), 24.0)),
                12, 0.01);
}

}  // namespace
}  // namespace globe
