#include "preview/model_orbit.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/vector_math.h"

namespace preview {
namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
// A little room around the model when it is framed.
constexpr double kFramingMargin = 1.06;

}  // namespace

ModelOrbit::ModelOrbit(scene::Vector3 center, float radius)
    : center_(center), radius_(radius > 0 && std::isfinite(radius) ? radius : 1) {}

void ModelOrbit::turn(float yawDegrees, float pitchDegrees) {
    if (!std::isfinite(yawDegrees) || !std::isfinite(pitchDegrees)) return;
    yaw_ = std::fmod(yaw_ + yawDegrees, 360.0f);
    pitch_ = std::clamp(pitch_ + pitchDegrees, -kMaximumPitchDegrees, kMaximumPitchDegrees);
}

void ModelOrbit::zoomBy(float factor) {
    if (!(factor > 0) || !std::isfinite(factor)) return;
    zoom_ = std::clamp(zoom_ * factor, kMinimumZoom, kMaximumZoom);
}

void ModelOrbit::reset() {
    yaw_ = kInitialYawDegrees;
    pitch_ = kInitialPitchDegrees;
    zoom_ = 1;
}

double ModelOrbit::framingDistance(double aspect) const {
    const double halfVertical = kFieldOfViewDegrees / 2 * kRadiansPerDegree;
    const double halfHorizontal = std::atan(std::tan(halfVertical) * (aspect > 0 ? aspect : 1));
    return radius_ / std::sin(std::min(halfVertical, halfHorizontal)) * kFramingMargin;
}

ModelOrbit::PointOfView ModelOrbit::pointOfView(double aspect) const {
    const double distance = framingDistance(aspect) / zoom_;
    // From (0, 0, distance) looking along −Z: tilt down by the pitch, turn by the yaw about the
    // up axis, then move to the centre (row vectors: the leftmost applies first).
    PointOfView view;
    view.transform = scene::translationMatrix({0, 0, float(distance)}) *
                     scene::rotationMatrix(scene::Vector3{1, 0, 0}, float(-pitch_ * kRadiansPerDegree)) *
                     scene::rotationMatrix(scene::Vector3{0, 1, 0}, float(yaw_ * kRadiansPerDegree)) *
                     scene::translationMatrix(center_);
    view.zNear = std::max(distance - radius_ * 1.05, distance * 0.01);
    view.zFar = distance + radius_ * 1.05;
    return view;
}

}  // namespace preview
