#pragma once
// How the model viewer looks at a model: the camera turns about the model's centre (yaw about the
// up axis, pitch above the horizon) at a distance that frames the model, divided by the zoom.

#include "platform/scene/math_types.h"

namespace preview {

class ModelOrbit {
public:
    // A three-quarter view from a little above.
    static constexpr float kInitialYawDegrees = 30;
    static constexpr float kInitialPitchDegrees = 20;
    static constexpr float kMaximumPitchDegrees = 89;
    static constexpr float kMinimumZoom = 0.25f;
    static constexpr float kMaximumZoom = 6;
    static constexpr double kFieldOfViewDegrees = 30;  // vertical

    ModelOrbit() = default;
    // The sphere the framing keeps in view (scene units).
    ModelOrbit(scene::Vector3 center, float radius);

    float yawDegrees() const { return yaw_; }
    float pitchDegrees() const { return pitch_; }
    float zoom() const { return zoom_; }

    // Turns by the given angles; the pitch stops short of straight above or below.
    void turn(float yawDegrees, float pitchDegrees);
    // Multiplies the zoom (above 1 comes closer), kept within its limits.
    void zoomBy(float factor);
    void reset();

    struct PointOfView {
        scene::Matrix4 transform;  // of the camera node (it looks along its −Z)
        double zNear = 0.1, zFar = 100;
    };
    // For a view of the given aspect ratio (width / height).
    PointOfView pointOfView(double aspect) const;
    // The distance from the centre at which the sphere just fits a view of that aspect.
    double framingDistance(double aspect) const;

private:
    scene::Vector3 center_;
    float radius_ = 1;
    float yaw_ = kInitialYawDegrees;
    float pitch_ = kInitialPitchDegrees;
    float zoom_ = 1;
};

}  // namespace preview
