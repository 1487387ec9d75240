/*
 * Stateless 2D point and angle helpers, all in double precision.
 */
#include "geometry/uq_math.h"

#include <cmath>
#include <limits>

using scene::Point;

Point UQMath::rotateVectorWithRadius(double radius, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    // Example: radius 1 gives (1, 1) at angle 0 and (−1, 1) at π/2.
    return {radius * c - radius * s, radius * s + radius * c};
}

// The swapped atan2 arguments measure from +y. Point (0, 1) gives π/4, and point (1, 0) gives
// −π/4.
double UQMath::rotationAngleRadFromPoint(Point point) { return 0.7853981633974483 - std::atan2(point.x, point.y); }

std::int32_t UQMath::modAngle(float x) {
    if (!std::isfinite(x)) return 0;
    // fmod of the truncated value is exact, so huge angles wrap without overflowing an integer.
    const double m = std::fmod(std::trunc(static_cast<double>(x)), 360.0);
    // m lies within (−360, 360), so the cast cannot overflow. For −30.7: trunc gives −30, m = −30,
    // and the result is 330.
    const auto wrapped = static_cast<std::int32_t>(m);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

double UQMath::distanceBetween(Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

Point UQMath::rotatePoint(Point point, Point center, double angleDeg) {
    const double angle = angleDeg * 0.01745329238474369;
    const double c = std::cos(angle), s = std::sin(angle);
    const double x = point.x - center.x, y = point.y - center.y;
    return {x * c - y * s + center.x, x * s + y * c + center.y};
}

Point UQMath::intersectLinesPointA(Point a, Point b, Point c, Point d) {
    constexpr double epsilon = 0.0001;
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // Cramer's rule. ua is the position along AB and ub the position along CD.
    const double denominator = (d.y - c.y) * (b.x - a.x) - (d.x - c.x) * (b.y - a.y);
    const double na = (d.x - c.x) * (a.y - c.y) - (d.y - c.y) * (a.x - c.x);
    const double nb = (b.x - a.x) * (a.y - c.y) - (b.y - a.y) * (a.x - c.x);
    // All three values near zero mean the segments are collinear. The midpoint of AB is returned
    // whether or not they overlap.
    if (std::fabs(na) < epsilon && std::fabs(nb) < epsilon && std::fabs(denominator) < epsilon)
        return {(a.x + b.x) / 2, (a.y + b.y) / 2};
    if (std::fabs(denominator) < epsilon) return {infinity, infinity};
    const double ua = na / denominator, ub = nb / denominator;
    // A parameter outside [0, 1] puts the crossing beyond an endpoint. Example: A(0, 0), B(2, 0),
    // C(1, −1), D(1, 1) give denominator 4 and ua = ub = 0.5, so the result is (1, 0).
    if (ua < 0 || ua > 1 || ub < 0 || ub > 1) return {infinity, infinity};
    return {a.x + ua * (b.x - a.x), a.y + ua * (b.y - a.y)};
}
