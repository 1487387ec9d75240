#include "orthographic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets {

namespace {
constexpr double kDeg = std::numbers::pi / 180.0;

// atan2 to about 1e-5 rad (0.0006°, far below a map pixel) without the library call, which
// dominates when every pixel of many pictures is unprojected.
double fastAtan2(double y, double x) {
    const double ax = std::abs(x), ay = std::abs(y);
    if (ax == 0.0 && ay == 0.0) return 0.0;
    const bool swap = ay > ax;
    const double t = swap ? ax / ay : ay / ax;
    const double t2 = t * t;
    double a = t * (0.99997726 + t2 * (-0.33262347 + t2 * (0.19354346 + t2 * (-0.11643287 + t2 * (0.05265332 + t2 * -0.01172120)))));
    if (swap) a = std::numbers::pi / 2 - a;
    if (x < 0) a = std::numbers::pi - a;
    return y < 0 ? -a : a;
}
}

OrthographicView::OrthographicView(double centreLatitudeDeg, double centreLongitudeDeg)
    : sinLat0_(std::sin(centreLatitudeDeg * kDeg)),
      cosLat0_(std::cos(centreLatitudeDeg * kDeg)),
      lon0Deg_(centreLongitudeDeg) {}

std::optional<GeoPoint> OrthographicView::unproject(double x, double y) const {
    const double rho2 = x * x + y * y;
    if (rho2 > 1.0) return std::nullopt;
    const double z = std::sqrt(1.0 - rho2);  // toward the viewer
    // Rotate the view frame (east, north, out) at the centre into the planet frame.
    const double sinLat = std::clamp(y * cosLat0_ + z * sinLat0_, -1.0, 1.0);
    const double lat = fastAtan2(sinLat, std::sqrt(std::max(0.0, 1.0 - sinLat * sinLat))) / kDeg;
    const double lonOffset = fastAtan2(x, z * cosLat0_ - y * sinLat0_) / kDeg;
    double lon = std::fmod(lon0Deg_ + lonOffset, 360.0);
    if (lon < 0) lon += 360.0;
    return GeoPoint{lat, lon};
}

double OrthographicView::limbCosine(double x, double y) {
    return std::sqrt(std::max(0.0, 1.0 - x * x - y * y));
}

double angularDistanceDeg(const GeoPoint& a, const GeoPoint& b) {
    const double la = a.latitudeDeg * kDeg, lb = b.latitudeDeg * kDeg;
    const double dl = (b.longitudeDeg - a.longitudeDeg) * kDeg;
    const double h = std::sin((lb - la) / 2) * std::sin((lb - la) / 2) +
                     std::cos(la) * std::cos(lb) * std::sin(dl / 2) * std::sin(dl / 2);
    return 2.0 * std::asin(std::min(1.0, std::sqrt(h))) / kDeg;
}

}  // namespace assets
