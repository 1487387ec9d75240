#pragma once
// Scene math of the globe: orbit vectors, angle wrap-around and measurement, line–sphere
// intersection, unprojection and the default camera.
//
// Angles are in degrees unless a name ends in Rad. The orbit position of (θ, φ, r) is
// (r sin θ cos φ, −r sin φ, r cos θ cos φ): θ = 0 looks from +Z, θ = 90 from +X, and positive φ
// turns toward −Y (+Y is the globe's north). Every class operation is pure and thread-safe.

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/scene/math_types.h"

namespace scene {
struct Camera;
class Node;
}  // namespace scene

class UQ3DSceneUtil {
public:
    // (0, 0, r) turned about X by φ, then about Y by θ (single-precision quaternions).
    static scene::Vector3 vectorFromTheta(double theta, double phi, double orbit);
    // vectorFromTheta with θ = 0: (0, −r sin φ, r cos φ). For φ = λ − 90 its y and z are the radius
    // and the height of the circle of latitude λ.
    static scene::Vector3 vectorFromPhi(double phi, double radius);

    // The θ whose orbit direction is (x, z) = point: (0, 1) → 0, (1, 0) → 90, (0, −1) → 180,
    // (−1, 0) → 270; the origin gives 0. Result in [0, 360].
    static float angleFromPoint(scene::Point point);
    // The wrapped difference a − b: d = fmodf(a − b, 360), or 360 − d when that is smaller. A
    // negative d is returned as it stands (350, 10 → 20; 10, 350 → −340).
    static double shortestAngleBetween(double a, double b);
    // x wrapped into [0, 360).
    static double modAngle(double x);
    // The angle between two vectors in degrees, in [0, 180]. A zero-length vector gives 0.
    static float angleBetweenVectorA(scene::Vector3 a, scene::Vector3 b);
    // v turned about Y: (cos α x + sin α z, y, cos α z − sin α x).
    static scene::Vector3 vectorRotatedY(scene::Vector3 v, float angleRad);
    // p + distance · direction, per component in double precision.
    static scene::Vector3 pointInFrontOfPoint(scene::Vector3 point, scene::Vector3 direction, double distance);
    // The direction a node with this rotation (axis x, y, z; angle w in radians) looks along:
    // (0, 0, −1) turned by w about the normalised axis (−x, −y, −z). A zero axis (no rotation)
    // gives (0, 0, −1).
    static scene::Vector3 calculateCameraDirection(scene::Vector4 rotation);
    // The same for a node's rotation.
    static scene::Vector3 calculateCameraDirection(const scene::Node& node);

    // A new perspective camera: field of view 60°, screen-space ambient occlusion on (intensity 1,
    // radius 5, bias 0.03, depth threshold 0.2, normal threshold 0.3).
    static std::shared_ptr<scene::Camera> defaultCamera();

    // Where the line through from and to meets the sphere: 0, 1 (a tangent: intersection1 the
    // touching point, intersection2 = from) or 2 points. Outputs are untouched for 0. A line whose
    // two points coincide has no direction and gives 0.
    static std::uint64_t sphereLineIntersectionLineFrom(scene::Vector3 from, scene::Vector3 to,
                                                        scene::Vector3 sphereCenter, float radius,
                                                        scene::Vector3& intersection1,
                                                        scene::Vector3& intersection2);
    // GLU's unprojection of a window point through model then projection. False, outputs
    // untouched, when the combined matrix has no inverse or the point maps to infinity.
    static bool gluUnProject(float winx, float winy, float winz, const scene::Matrix4& modelMatrix,
                             const scene::Matrix4& projMatrix, scene::Vector4 viewport, float& objx, float& objy,
                             float& objz);
    // Component i = m[4i]·x + m[4i+1]·y + m[4i+2]·z + m[4i+3]·w.
    static scene::Vector4 SCNMatrix4MultMatrix(const scene::Matrix4& matrix, scene::Vector4 vector);

    // The one shared instance and its flag (only stored).
    static UQ3DSceneUtil& sharedInstance();
    bool gamePadPressed() const { return _gamePadPressed.load(); }
    void setGamePadPressed(bool pressed) { _gamePadPressed.store(pressed); }

private:
    UQ3DSceneUtil() = default;

    std::atomic<bool> _gamePadPressed{false};
};
