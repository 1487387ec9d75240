#pragma once
// The orthographic view of a sphere from far above a centre point: maps picture offsets
// (in sphere radii, x to the east, y to the north on the picture plane) to the latitude and
// east longitude seen there.

#include <optional>

namespace assets {

struct GeoPoint {
    double latitudeDeg = 0;
    double longitudeDeg = 0;  // east, 0..360
};

class OrthographicView {
public:
    OrthographicView(double centreLatitudeDeg, double centreLongitudeDeg);

    // None when (x, y) lies off the disc (x² + y² > 1).
    std::optional<GeoPoint> unproject(double x, double y) const;
    // Cosine of the angle between the view direction and the surface normal there (1 at the
    // centre, 0 at the limb).
    static double limbCosine(double x, double y);

private:
    double sinLat0_, cosLat0_, lon0Deg_;
};

// Great-circle angle between two points, degrees.
double angularDistanceDeg(const GeoPoint& a, const GeoPoint& b);

}  // namespace assets
