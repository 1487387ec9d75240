#pragma once
// The point of the planet's sphere under a view point: the nearest crossing of the pick ray with
// the sphere of the globe (centred at the origin, north along +Y), as planetocentric latitude
// and east longitude in the globe's placement (a landmark at latitude φ, east longitude λ sits at
// vectorFromTheta(λ + 90, −φ, r)).

#include <optional>

#include "platform/scene/math_types.h"

namespace scene {
class Renderer;
}

namespace globe {

struct SurfacePoint {
    double latitudeDeg = 0;       // planetocentric, + north
    double eastLongitudeDeg = 0;  // 0 ≤ λ < 360
};

// Where the ray (origin, direction; any length) first meets the sphere of `radius`; none when it
// misses or the sphere lies behind the origin.
std::optional<SurfacePoint> surfacePointOnRay(scene::Vector3 origin, scene::Vector3 direction, double radius);

// The same for a view point of the renderer's last drawn frame (its camera, no GPU readback).
std::optional<SurfacePoint> surfacePointAt(const scene::Renderer& renderer, double x, double y, double radius);

}  // namespace globe
