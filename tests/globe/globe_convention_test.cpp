// The globe convention (latitude positive south, longitude = east + 90) and planetocentric
// positions meet in one conversion, catalogue/globe_convention.h. Each caller used to write it
// out; those formulas are kept below as they were ("before"), and over a table of inputs the
// callers must give the same bits now ("after").

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "catalogue/globe_convention.h"
#include "catalogue/location_parser.h"
#include "catalogue/position_text.h"
#include "geometry/uq3d_scene_util.h"
#include "globe/mars_scene.h"
#include "globe/surface_pick.h"

namespace globe {
namespace {

// Degrees across the ranges and their edges: zeros of both signs, values that round at the
// second decimal, the wraps at 360, and numbers that are not short in binary.
const std::vector<double> kDegrees = {0.0,   -0.0,   1e-9,   0.004,   0.005,  4.59,   -4.59, 45.5,  89.999,
                                      90.0,  -90.0,  137.81, 179.995, 180.0,  222.56, 269.99, 270.0, 359.994,
                                      359.995, 359.999, 360.0, -360.0, 450.0, 0.1 + 0.2, 1.0 / 3.0};

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// --- before ---

std::string formatBefore(const GlobeCoordinates& position)
{
    const double latitude = std::round(position.latitude * 100) / 100;
    double east = std::fmod(position.longitude - 90, 360);
    if (east < 0) east += 360;
    east = std::round(east * 100) / 100;
    if (east >= 360) east -= 360;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%c, %.2fE", std::fabs(latitude), latitude > 0 ? 'S' : 'N', east);
    return text;
}

GlobeCoordinates directionsBefore(GlobeCoordinates c, bool north, bool west, bool east)
{
    if (north) c.latitude = -c.latitude;
    if (west) c.longitude = 90 - c.longitude;
    else if (east) c.longitude = (c.longitude + (-90.0)) + 180.0;
    return c;
}

SurfacePoint rayPointBefore(double x, double y, double z, double radius)
{
    constexpr double degrees = 180.0 / std::numbers::pi;
    SurfacePoint point;
    point.latitudeDeg = std::asin(std::clamp(y / radius, -1.0, 1.0)) * degrees;
    double longitude = std::atan2(x, z) * degrees - 90.0;
    longitude = std::fmod(longitude + 720.0, 360.0);
    point.eastLongitudeDeg = longitude >= 360.0 ? 0.0 : longitude;
    return point;
}

TEST(GlobeConvention, PositionTextIsUnchanged)
{
    for (double latitude : kDegrees) {
        for (double longitude : kDegrees) {
            const GlobeCoordinates position{latitude, longitude};
            EXPECT_EQ(formatPositionText(position), formatBefore(position)) << latitude << ", " << longitude;
        }
    }
}

TEST(GlobeConvention, TypedPositionsAreUnchanged)
{
    const char* numbers[] = {"0", "0.005", "4.59", "45.5", "89.999", "90", "137.81", "179.995", "222.56", "359.999"};
    const struct {
        char latitudeLetter, longitudeLetter;
    } letters[] = {{'N', 'E'}, {'S', 'E'}, {'N', 'W'}, {'S', 'W'}};
    for (const char* latitude : numbers) {
        for (const char* longitude : numbers) {
            for (const auto& [latitudeLetter, longitudeLetter] : letters) {
                const std::string text =
                    std::string(latitude) + latitudeLetter + ", " + longitude + longitudeLetter;
                const auto after = parseLocationText(text);
                ASSERT_TRUE(after) << text;
                const GlobeCoordinates before = directionsBefore(
                    {double(std::strtof(latitude, nullptr)), double(std::strtof(longitude, nullptr))},
                    latitudeLetter == 'N', longitudeLetter == 'W', longitudeLetter == 'E');
                EXPECT_TRUE(sameBits(after->latitude, before.latitude)) << text;
                EXPECT_TRUE(sameBits(after->longitude, before.longitude)) << text;
            }
        }
    }
}

TEST(GlobeConvention, PointsUnderThePointerAreUnchanged)
{
    // Rays from a camera outside the sphere towards points all round it.
    constexpr double radius = 10;
    for (double theta : kDegrees) {
        for (double phi : {-89.0, -45.0, -0.0, 0.0, 1e-9, 30.0, 60.5, 89.9}) {
            const scene::Vector3 target = UQ3DSceneUtil::vectorFromTheta(theta, phi, radius);
            const scene::Vector3 origin{target.x * 3, target.y * 3, target.z * 3};
            const scene::Vector3 direction{target.x - origin.x, target.y - origin.y, target.z - origin.z};
            const auto after = surfacePointOnRay(origin, direction, radius);
            ASSERT_TRUE(after) << theta << ", " << phi;
            // The crossing, computed as surfacePointOnRay does, then converted the old way.
            const double dx = direction.x, dy = direction.y, dz = direction.z;
            const double a = dx * dx + dy * dy + dz * dz;
            const double b = 2 * (origin.x * dx + origin.y * dy + origin.z * dz);
            const double c = double(origin.x) * origin.x + double(origin.y) * origin.y +
                             double(origin.z) * origin.z - radius * radius;
            const double t = (-b - std::sqrt(b * b - 4 * a * c)) / (2 * a);
            const SurfacePoint before =
                rayPointBefore(origin.x + t * dx, origin.y + t * dy, origin.z + t * dz, radius);
            EXPECT_TRUE(sameBits(after->latitudeDeg, before.latitudeDeg)) << theta << ", " << phi;
            EXPECT_TRUE(sameBits(after->eastLongitudeDeg, before.eastLongitudeDeg)) << theta << ", " << phi;
        }
    }
}

TEST(GlobeConvention, PlacementsAndTheSurfaceUnderAHitAreUnchanged)
{
    constexpr double degrees = 57.29577951308232;
    for (double latitude : kDegrees) {
        for (double longitude : kDegrees) {
            // The sun's point (west longitude) and a rover site's marker (east longitude).
            const scene::Vector3 sunBefore = UQ3DSceneUtil::vectorFromTheta(90 - longitude, -latitude, 1);
            const scene::Vector3 sunAfter = MarsScene::surfaceDirection(latitude, longitude);
            using Bits = std::array<std::uint32_t, 3>;
            EXPECT_EQ(std::bit_cast<Bits>(sunAfter), std::bit_cast<Bits>(sunBefore)) << latitude << ", " << longitude;
            EXPECT_TRUE(sameBits(globeLongitudeFromEast(longitude), longitude + 90.0));
            EXPECT_TRUE(sameBits(globeLatitudeFromNorth(latitude), -latitude));
        }
        // The coordinator's latitude of a hit point at height y of a sphere of radius r.
        for (double r : {10.0, 10.1, 3.7}) {
            const double y = r * std::sin(latitude / degrees);
            const double before = std::asin(std::clamp(-y / r, -1.0, 1.0)) * degrees;
            const double after = globeLatitudeFromNorth(std::asin(std::clamp(y / r, -1.0, 1.0)) * degrees);
            EXPECT_TRUE(sameBits(after, before)) << latitude << " at r = " << r;
        }
    }
}

}  // namespace
}  // namespace globe
