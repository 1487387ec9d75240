#pragma once
// A camera: the projection a point-of-view node sees through. The node's −Z axis is the viewing
// direction and its +Y axis is up.

#include "platform/scene/math_types.h"

namespace scene {

struct Camera {
    bool usesOrthographicProjection = false;
    double fieldOfView = 60;       // degrees, vertical, for a perspective projection
    double orthographicScale = 1;  // half the view height in scene units, for an orthographic one
    double zNear = 1;              // scene units
    double zFar = 100;

    // Screen-space ambient occlusion. Intensity 0 switches it off.
    float screenSpaceAmbientOcclusionIntensity = 0;
    float screenSpaceAmbientOcclusionRadius = 5;  // scene units
    float screenSpaceAmbientOcclusionBias = 0.03f;
    float screenSpaceAmbientOcclusionDepthThreshold = 0.2f;
    float screenSpaceAmbientOcclusionNormalThreshold = 0.3f;

    // The projection for a view of the given aspect ratio (width / height); maps view space to
    // OpenGL clip space.
    Matrix4 projectionTransform(double aspect) const;
};

}  // namespace scene
