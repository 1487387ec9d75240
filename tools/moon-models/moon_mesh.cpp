#include "moon_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace assets {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

struct Vec {
    double x, y, z;
    Vec operator-(const Vec& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec operator+(const Vec& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec operator*(double s) const { return {x * s, y * s, z * s}; }
    double dot(const Vec& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec cross(const Vec& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    Vec unit() const {
        const double l = std::sqrt(dot(*this));
        return l > 0 ? *this * (1.0 / l) : Vec{0, 1, 0};
    }
};

Vec direction(double latDeg, double lonDeg) {
    const double lat = latDeg * kDeg, lon = lonDeg * kDeg;
    return {std::cos(lat) * std::cos(lon), std::sin(lat), -std::cos(lat) * std::sin(lon)};
}

// Height of one crater's profile at distance s (in crater radii) from its centre, in units of
// the crater's depth: a parabolic bowl, a rim raised by a fifth of the depth, ejecta fading out.
double craterProfile(double s) {
    if (s < 1.0) return -1.0 + 1.2 * s * s;
    return 0.2 * std::exp(-std::pow((s - 1.0) / 0.35, 2.0));
}

std::vector<Crater> randomCraters(std::uint32_t seed, int count, double minDiameterM, double maxDiameterM) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Crater> craters;
    for (int i = 0; i < count; ++i) {
        // Uniform on the sphere; sizes from a steep power law (many small, few large).
        const double lat = std::asin(2.0 * unit(random) - 1.0) / kDeg;
        const double lon = 360.0 * unit(random);
        const double d = minDiameterM * std::pow(maxDiameterM / minDiameterM, std::pow(unit(random), 2.2));
        craters.push_back({lat, lon, d, 0.12 + 0.08 * unit(random)});
    }
    return craters;
}

}  // namespace

MoonMesh buildMoonMesh(const MoonShape& shape, int longs, int lats) {
    const auto [a, b, c] = shape.semiAxesM;
    const double meanRadius = std::cbrt(a * b * c);
    struct Prepared {
        Vec centre;
        double cosAngularRadius, angularRadius, depth;
    };
    std::vector<Prepared> craters;
    for (const Crater& crater : shape.craters) {
        const double angular = crater.diameterM / 2 / meanRadius;
        craters.push_back({direction(crater.latitudeDeg, crater.longitudeDeg), std::cos(angular * 1.8), angular,
                           crater.depthRatio * crater.diameterM});
    }
    auto surface = [&](double latDeg, double lonDeg) {
        const Vec d = direction(latDeg, lonDeg);
        // The ellipsoid point along direction d, and the ellipsoid normal there.
        const double t = 1.0 / std::sqrt(d.x * d.x / (a * a) + d.y * d.y / (b * b) + d.z * d.z / (c * c));
        const Vec p = d * t;
        const Vec n = Vec{p.x / (a * a), p.y / (b * b), p.z / (c * c)}.unit();
        double height = 0.0;
        for (const auto& crater : craters) {
            const double cosAngle = d.dot(crater.centre);
            if (cosAngle < crater.cosAngularRadius) continue;
            const double s = std::acos(std::clamp(cosAngle, -1.0, 1.0)) / crater.angularRadius;
            height += crater.depth * craterProfile(s);
        }
        return p + n * height;
    };

    MoonMesh mesh;
    std::vector<Vec> grid;
    for (int i = 0; i <= lats; ++i)
        for (int j = 0; j <= longs; ++j) grid.push_back(surface(90.0 - 180.0 * i / lats, 360.0 * j / longs));
    const auto at = [&](int i, int j) {
        j = (j % longs + longs) % longs;
        return grid[std::size_t(i) * (longs + 1) + j];
    };
    for (int i = 0; i <= lats; ++i)
        for (int j = 0; j <= longs; ++j) {
            const Vec p = at(i, j);
            Vec n;
            if (i == 0 || i == lats) {
                n = Vec{0, i == 0 ? 1.0 : -1.0, 0};
            } else {
                const Vec east = at(i, j + 1) - at(i, j - 1);
                const Vec south = at(i + 1, j) - at(i - 1, j);
                n = east.cross(south).unit();  // east × south points outward
                if (n.dot(p) < 0) n = n * -1.0;
            }
            mesh.points.push_back({float(p.x), float(p.y), float(p.z)});
            mesh.normals.push_back({float(n.x), float(n.y), float(n.z)});
        }
    for (int i = 0; i < lats; ++i)
        for (int j = 0; j < longs; ++j) {
            const std::uint32_t v00 = std::uint32_t(i * (longs + 1) + j), v01 = v00 + 1;
            const std::uint32_t v10 = v00 + std::uint32_t(longs + 1), v11 = v10 + 1;
            // Rows run north to south and columns eastward (toward −Z at 90°E): the triangle
            // (v00, v10, v01) then turns counter-clockwise seen from outside.
            if (i > 0) mesh.triangles.insert(mesh.triangles.end(), {v00, v10, v01});
            if (i < lats - 1) mesh.triangles.insert(mesh.triangles.end(), {v01, v10, v11});
        }
    return mesh;
}

MoonShape phobosShape() {
    MoonShape shape{"Phobos", {13.4, 9.2, 11.2}, randomCraters(11, 160, 0.2, 2.6)};
    // Stickney, about 9 km across, centred near 1° S, 49° W (311° E) in Phobos' own frame, whose
    // prime meridian is the long axis (+X) facing Mars.
    shape.craters.push_back({-1.0, 311.0, 9.0, 0.16});
    return shape;
}

MoonShape deimosShape() {
    // Deimos is smoother: its craters are filled with regolith, so they are fewer and shallower.
    MoonShape shape{"Deimos", {7.5, 5.2, 6.1}, randomCraters(23, 35, 0.2, 2.3)};
    for (auto& crater : shape.craters) crater.depthRatio *= 0.6;
    return shape;
}

}  // namespace assets
