/*
 * Degrees are divided by 180 in float, then scaled by π in double; radians convert wholly in
 * double.
 */
#include "geometry/uq3d_angle_conversion.h"

#include "geometry/mesh_writing.h"

float UQ3DDegreesToRadians(float degrees) {
    return static_cast<float>(static_cast<double>(degrees / 180.0f) * uq3d_detail::pi);
}

float UQ3DRadiansToDegrees(float radians) {
    return static_cast<float>(static_cast<double>(radians) / uq3d_detail::pi * 180.0);
}
