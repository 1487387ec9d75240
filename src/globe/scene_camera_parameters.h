#pragma once
// The camera's orbit around the globe. The globe never turns; the camera moves on a sphere
// around its centre, aimed at the centre by a look-at constraint.

#include "platform/foundation/uuid.h"

namespace globe {

struct SceneCameraParameters {
    platform::Uuid id = platform::Uuid::random();
    float orbit = 30;  // distance from the globe centre, scene units
    float vTheta = 0;  // angular velocity of theta, degrees per frame
    float vPhi = 0;    // angular velocity of phi, degrees per frame
    float theta = 30;  // longitude around the vertical (Y) axis, degrees; 0 on +Z, 90 on +X
    float phi = 15;    // latitude above the equator plane (+Y), degrees
};

}  // namespace globe
