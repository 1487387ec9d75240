/*
 * Finds where a pick ray first meets the globe's sphere and converts that point to latitude and
 * east longitude. surfacePointAt unprojects a view point at depths 0 and 1 through the renderer's
 * camera, then passes the ray between them to surfacePointOnRay, which solves the ray–sphere
 * quadratic.
 */
#include "globe/surface_pick.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "catalogue/globe_convention.h"
#include "platform/scene/renderer.h"

namespace globe {

std::optional<SurfacePoint> surfacePointOnRay(scene::Vector3 origin, scene::Vector3 direction, double radius)
{
    const double dx = direction.x, dy = direction.y, dz = direction.z;
    const double a = dx * dx + dy * dy + dz * dz;
    // A zero, NaN or infinite direction gives no usable quadratic; !(a > 0) also rejects NaN.
    if (!(a > 0) || !std::isfinite(a)) return std::nullopt;
    const double b = 2 * (origin.x * dx + origin.y * dy + origin.z * dz);
    const double c = double(origin.x) * origin.x + double(origin.y) * origin.y + double(origin.z) * origin.z -
                     radius * radius;
    const double discriminant = b * b - 4 * a * c;
    if (discriminant < 0) return std::nullopt;
    const double root = std::sqrt(discriminant);
    // The smaller root is the nearer crossing. For example, origin (0,0,−3), direction (0,0,1) and
    // radius 1 give t = 2 and t = 4, so t = 2.
    double t = (-b - root) / (2 * a);
    if (t < 0) t = (-b + root) / (2 * a);  // the origin is inside the sphere
    if (t < 0) return std::nullopt;
    const double x = origin.x + t * dx, y = origin.y + t * dy, z = origin.z + t * dz;
    constexpr double degrees = 180.0 / std::numbers::pi;
    SurfacePoint point;
    point.latitudeDeg = std::asin(std::clamp(y / radius, -1.0, 1.0)) * degrees;
    double longitude = eastLongitudeFromGlobe(std::atan2(x, z) * degrees);
    // Adding 720 keeps fmod's argument positive. A result that rounds to 360 is folded to 0 on the
    // next line.
    longitude = std::fmod(longitude + 720.0, 360.0);
    point.eastLongitudeDeg = longitude >= 360.0 ? 0.0 : longitude;
    return point;
}

std::optional<SurfacePoint> surfacePointAt(const scene::Renderer& renderer, double x, double y, double radius)
{
    const scene::Size size = renderer.viewSize();
    if (!(size.width > 0 && size.height > 0)) return std::nullopt;
    const scene::Vector3 near = renderer.unprojectPoint({float(x), float(y), 0.0f});
    const scene::Vector3 far = renderer.unprojectPoint({float(x), float(y), 1.0f});
    return surfacePointOnRay(near, {far.x - near.x, far.y - near.y, far.z - near.z}, radius);
}

}  // namespace globe
