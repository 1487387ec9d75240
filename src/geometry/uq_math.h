#pragma once
// Plane (2D) point and angle helpers of the kit. Points are the scene's two-double Point.

#include <cstdint>

#include "platform/scene/math_types.h"

class UQMath {
public:
    // The point (r, r) turned by angle (radians): (r cos α − r sin α, r sin α + r cos α).
    static scene::Point rotateVectorWithRadius(double radius, double angle);
    // π/4 minus the angle of the point measured from +y toward +x, in radians.
    static double rotationAngleRadFromPoint(scene::Point point);
    // x truncated toward zero, wrapped into 0 … 359 (−30.7 → 330, 370.9 → 10). Non-finite → 0.
    static std::int32_t modAngle(float x);
    static double distanceBetween(scene::Point a, scene::Point b);
    // point turned about center by angleDeg degrees (counter-clockwise for a y-up plane).
    static scene::Point rotatePoint(scene::Point point, scene::Point center, double angleDeg);
    // Where segment AB meets segment CD. Coincident lines give the midpoint of A and B; parallel
    // lines and segments that do not reach each other give (+∞, +∞).
    static scene::Point intersectLinesPointA(scene::Point a, scene::Point b, scene::Point c, scene::Point d);
};
