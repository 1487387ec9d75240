// Distances, azimuths and areas on the Mars ellipsoid against values worked out here by other
// means: arcs of the meridian ellipse by numerical integration, zones of the spheroid in
// closed form, small triangles by the spherical excess, and any path by adding up the chords
// between points walked along it.

#include "measure/mars_geodesic.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace measure {
namespace {

constexpr double PI = std::numbers::pi;
constexpr double A_KM = 3396.19;
constexpr double B_KM = 3376.20;
constexpr double DEG = PI / 180;

// Length of the meridian ellipse x = a cos β, z = b sin β between two parametric angles
// (Simpson's rule; the integrand is smooth, so 2000 steps give micrometres).
double meridianArcKm(double beta0, double beta1) {
    const int n = 2000;
    const double h = (beta1 - beta0) / n;
    const auto f = [](double t) { return std::sqrt(A_KM * A_KM * std::sin(t) * std::sin(t) + B_KM * B_KM * std::cos(t) * std::cos(t)); };
    double sum = f(beta0) + f(beta1);
    for (int i = 1; i < n; ++i) sum += f(beta0 + i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
}

// The parametric angle of a planetocentric latitude: z/x = tan φc = (b/a) tan β.
double parametricOfCentric(double degrees) { return std::atan2(A_KM * std::sin(degrees * DEG), B_KM * std::cos(degrees * DEG)); }

// The point in space of a planetocentric latitude and longitude on the ellipsoid.
std::array<double, 3> inSpace(const SurfacePoint& p) {
    const double phi = p.latitude * DEG, lambda = p.eastLongitude * DEG;
    const double r = A_KM * B_KM / std::hypot(B_KM * std::cos(phi), A_KM * std::sin(phi));
    return {r * std::cos(phi) * std::cos(lambda), r * std::cos(phi) * std::sin(lambda), r * std::sin(phi)};
}

// The length of the walked line as the sum of 4000 chords: independent of how the library
// measures, it catches a wrong length and points placed off the path (a latitude left
// planetographic, say). Chords fall short of the arc by under a metre on the longest paths.
double walkedChordsKm(const SurfacePoint& from, const SurfacePoint& to) {
    const GeodesicWalk walk(from, to);
    const int n = 4000;
    double sum = 0;
    std::array<double, 3> previous = inSpace(walk.at(0));
    for (int i = 1; i <= n; ++i) {
        const std::array<double, 3> next = inSpace(walk.at(walk.lengthKm() * i / n));
        sum += std::hypot(next[0] - previous[0], next[1] - previous[1], next[2] - previous[2]);
        previous = next;
    }
    return sum;
}

TEST(MarsGeodesic, MatchesArcsOfTheEquatorAndTheMeridian) {
    const double quarterMeridian = meridianArcKm(0, PI / 2);
    const double to45 = meridianArcKm(0, parametricOfCentric(45));
    const double from80 = meridianArcKm(parametricOfCentric(80), PI / 2);
    const struct {
        const char* what;
        SurfacePoint from, to;
        double lengthKm, initialAzimuth, finalAzimuth;
    } cases[] = {
        {"equatorial quarter circle", {0, 0}, {0, 90}, A_KM * PI / 2, 90, 90},
        {"pole to equator", {90, 0}, {0, 0}, quarterMeridian, 180, 180},
        {"equator to 45° N", {0, 10}, {45, 10}, to45, 0, 0},
        {"across 0°/360° on the equator", {0, 359}, {0, 1}, A_KM * 2 * DEG, 90, 90},
        {"the same as −1°", {0, -1}, {0, 361}, A_KM * 2 * DEG, 90, 90},
        {"over the north pole", {80, 0}, {80, 180}, 2 * from80, 0, 180},
        {"over the south pole", {-80, 90}, {-80, 270}, 2 * from80, 180, 0},
        // Antipodes on the equator: on an oblate planet the way over a pole is the shortest.
        {"antipodal", {0, 0}, {0, 180}, 2 * quarterMeridian, 0, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GeodesicSegment s = measureSegment(c.from, c.to);
        EXPECT_NEAR(s.lengthKm, c.lengthKm, 1e-6);  // a millimetre
        EXPECT_NEAR(s.initialAzimuth, c.initialAzimuth, 1e-9);
        EXPECT_NEAR(s.finalAzimuth, c.finalAzimuth, 1e-9);
        EXPECT_NEAR(walkedChordsKm(c.from, c.to), c.lengthKm, 1e-3);
    }
    // Taking 45° for a planetographic latitude would put the point some 10 km off.
    EXPECT_GT(std::fabs(to45 - meridianArcKm(0, std::atan(B_KM / A_KM))), 10);
}

TEST(MarsGeodesic, ObliqueAndNearlyAntipodalPathsAreTheCurvesTheyClaim) {
    const struct {
        SurfacePoint from, to;
    } cases[] = {
        {{-4.5895, 137.4417}, {18.65, 226.2}},  // Bradbury Landing to Olympus Mons
        {{-42.4, 70.5}, {60, -100}},
        {{0, 0}, {0.5, 179.5}},                 // nearly antipodal
        {{30, 10}, {-29.9, 190.2}},
    };
    const double antipodalKm = 2 * meridianArcKm(0, PI / 2);
    for (const auto& c : cases) {
        const GeodesicSegment there = measureSegment(c.from, c.to);
        const GeodesicSegment back = measureSegment(c.to, c.from);
        SCOPED_TRACE(there.lengthKm);
        EXPECT_NEAR(walkedChordsKm(c.from, c.to), there.lengthKm, 1e-3);
        EXPECT_NEAR(back.lengthKm, there.lengthKm, 1e-9);
        // Back is the way there turned round.
        EXPECT_NEAR(std::remainder(back.initialAzimuth - (there.finalAzimuth + 180), 360), 0, 1e-9);
        EXPECT_LE(there.lengthKm, antipodalKm);
        // The shortest path is shorter than a way round by the point 90° along the equator.
        const SurfacePoint aside{0, c.from.eastLongitude + 90};
        EXPECT_LT(there.lengthKm, measureSegment(c.from, aside).lengthKm + measureSegment(aside, c.to).lengthKm);
    }
    const double nearly = measureSegment({0, 0}, {0.5, 179.5}).lengthKm;
    EXPECT_LT(nearly, antipodalKm);
    EXPECT_GT(nearly, antipodalKm - 60);
}

TEST(MarsGeodesic, ZeroLengthSegmentsHaveNoDirection) {
    const GeodesicSegment s = measureSegment({10, 20}, {10, 380});
    EXPECT_EQ(s.lengthKm, 0);
    EXPECT_TRUE(std::isnan(s.initialAzimuth));
    EXPECT_TRUE(std::isnan(s.finalAzimuth));
    EXPECT_THROW(measureSegment({91, 0}, {0, 0}), std::invalid_argument);
    EXPECT_THROW(measureSegment({0, std::nan("")}, {0, 0}), std::invalid_argument);
}

// Area of the zone of the spheroid between a planetocentric latitude and the north pole.
double polarCapKm2(double centricLatitude) {
    const double e = std::sqrt(1 - B_KM * B_KM / (A_KM * A_KM));
    const double phi = std::atan(A_KM * A_KM / (B_KM * B_KM) * std::tan(centricLatitude * DEG));  // planetographic
    const auto q = [e](double s) { return s / (1 - e * e * s * s) + std::log((1 + e * s) / (1 - e * s)) / (2 * e); };
    return PI * B_KM * B_KM * (q(1) - q(std::sin(phi)));
}

TEST(MarsGeodesic, AreasOfAHemisphereAPolarCapAndASmallTriangle) {
    // The equator closes round the northern hemisphere: half the spheroid's surface.
    const double e = std::sqrt(1 - B_KM * B_KM / (A_KM * A_KM));
    const double surface = 2 * PI * A_KM * A_KM + PI * B_KM * B_KM / e * std::log((1 + e) / (1 - e));
    const std::vector<SurfacePoint> equator{{0, 0}, {0, 120}, {0, 240}};
    PathMeasurement m = measurePath(equator, true);
    ASSERT_TRUE(m.areaKm2 && m.perimeterKm);
    EXPECT_NEAR(*m.areaKm2 / (surface / 2), 1, 1e-10);
    EXPECT_NEAR(*m.perimeterKm, 2 * PI * A_KM, 1e-6);
    EXPECT_NEAR(m.totalKm, 2 * PI * A_KM, 1e-6);
    ASSERT_EQ(m.segments.size(), 3u);

    // 3600 points on the parallel of 80° N enclose the polar cap (the geodesics between them
    // bulge toward the pole by parts per million of its area).
    std::vector<SurfacePoint> parallel;
    for (int i = 0; i < 3600; ++i) parallel.push_back({80, i * 0.1});
    m = measurePath(parallel, true);
    EXPECT_NEAR(*m.areaKm2 / polarCapKm2(80), 1, 1e-5);
    // Drawn the other way round it is the same cap, not the rest of Mars.
    std::vector<SurfacePoint> reversed(parallel.rbegin(), parallel.rend());
    EXPECT_NEAR(*measurePath(reversed, true).areaKm2, *m.areaKm2, 1e-6);

    // A triangle about 30 km across: the spherical excess (L'Huilier) on the sphere of the
    // surface's mean curvature there.
    const std::vector<SurfacePoint> triangle{{20, 30}, {20.5, 30}, {20, 30.5}};
    m = measurePath(triangle, true);
    ASSERT_EQ(m.segments.size(), 3u);
    const double phi = std::atan(A_KM * A_KM / (B_KM * B_KM) * std::tan(20.17 * DEG));
    const double w = std::sqrt(1 - e * e * std::sin(phi) * std::sin(phi));
    const double radius = std::sqrt(A_KM * (1 - e * e) / (w * w * w) * A_KM / w);
    const double sa = m.segments[0].lengthKm / radius, sb = m.segments[1].lengthKm / radius,
                 sc = m.segments[2].lengthKm / radius, s = (sa + sb + sc) / 2;
    const double excess = 4 * std::atan(std::sqrt(std::tan(s / 2) * std::tan((s - sa) / 2) * std::tan((s - sb) / 2) *
                                                  std::tan((s - sc) / 2)));
    EXPECT_NEAR(*m.areaKm2 / (excess * radius * radius), 1, 1e-5);
    EXPECT_NEAR(*m.perimeterKm, m.totalKm, 1e-9);
    // Open paths and paths of two points have no area.
    EXPECT_FALSE(measurePath(triangle, false).areaKm2);
    EXPECT_EQ(measurePath(triangle, false).segments.size(), 2u);
    EXPECT_FALSE(measurePath(std::vector<SurfacePoint>{{0, 0}, {1, 1}}, true).areaKm2);
    EXPECT_EQ(measurePath({}, false).totalKm, 0);
}

TEST(MarsGeodesic, WalksKeepTheEndsAndReduceLongitudes) {
    const GeodesicWalk walk({10, -20}, {10, 380});
    EXPECT_NEAR(walk.lengthKm(), measureSegment({10, -20}, {10, 20}).lengthKm, 1e-9);
    EXPECT_EQ(walk.at(0), (SurfacePoint{10, 340}));
    EXPECT_EQ(walk.at(walk.lengthKm()), (SurfacePoint{10, 20}));
    const SurfacePoint middle = walk.at(walk.lengthKm() / 2);
    EXPECT_NEAR(std::remainder(middle.eastLongitude, 360), 0, 1e-9);
    EXPECT_GE(middle.eastLongitude, 0);
    EXPECT_LT(middle.eastLongitude, 360);
    EXPECT_GT(middle.latitude, 10);  // the geodesic bows toward the pole
    EXPECT_EQ(longitudeMinus180To180(190), -170);
    EXPECT_EQ(longitudeMinus180To180(-180), -180);
    EXPECT_EQ(longitude0To360(-1e-20), 0);
}

}  // namespace
}  // namespace measure
