/*
 * Picks an orthographic or perspective matrix from the camera's settings, treating a zero,
 * negative or NaN aspect ratio as 1.
 */
#include "platform/scene/camera.h"

#include "platform/scene/vector_math.h"

namespace scene {

Matrix4 Camera::projectionTransform(double aspect) const {
    if (!(aspect > 0)) aspect = 1;
    if (usesOrthographicProjection) return orthographicMatrix(orthographicScale, aspect, zNear, zFar);
    return perspectiveMatrix(fieldOfView, aspect, zNear, zFar);
}

}  // namespace scene
