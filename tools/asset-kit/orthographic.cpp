#include "orthographic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets {

namespace {
constexpr double kDeg = std::numbers::pi / 180.0;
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
    const double lat = std::asin(sinLat) / kDeg;
    const double lonOffset = std::atan2(x, z * cosLat0_ - y * sinLat0_) / kDeg;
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
