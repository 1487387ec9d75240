/*
 * Implements the scene helpers with a private quaternion and vector toolkit. Orbit vectors come
 * from two quaternion turns applied to a point on +Z. The angle helpers wrap with single-precision
 * fmod. The intersection and unprojection routines work mostly in float and widen some steps to
 * double. Every function keeps no state of its own; the only state is the atomic flag of the one
 * shared instance.
 */
#include "geometry/uq3d_scene_util.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "geometry/uq3d_angle_conversion.h"
#include "geometry/matrix4_ops.h"
#include "platform/scene/camera.h"
#include "platform/scene/node.h"

using scene::Vector3;
using scene::Vector4;

namespace {

// Vector part (x, y, z) and scalar part w.
struct Quaternion {
    float x, y, z, w;
};

// Half-angle form. The result has unit length only when axis does, and every caller here passes a
// unit axis.
Quaternion rotationAbout(Vector3 axis, float angleRad) {
    const float s = std::sin(angleRad / 2), c = std::cos(angleRad / 2);
    return {axis.x * s, axis.y * s, axis.z * s, c};
}

// Hamilton product: the vector part is a.w·b + b.w·a + a×b and the scalar part is a.w·b.w − a·b.
// It is not commutative, so the order of operands in act matters.
Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + b.w * a.x + (a.y * b.z - a.z * b.y),
            a.w * b.y + b.w * a.y + (a.z * b.x - a.x * b.z),
            a.w * b.z + b.w * a.z + (a.x * b.y - a.y * b.x),
            a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z)};
}

Quaternion inverse(Quaternion q) {
    // The conjugate divided by the squared norm. A zero quaternion divides by zero.
    const float scale = 1.0f / (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {-q.x * scale, -q.y * scale, -q.z * scale, q.w * scale};
}

// q·v·q⁻¹
Vector3 act(Quaternion q, Vector3 v) {
    // v is embedded as a pure quaternion (w = 0). For the unit quaternions used here the product's
    // w stays zero and is dropped.
    const Quaternion r = q * Quaternion{v.x, v.y, v.z, 0} * inverse(q);
    return {r.x, r.y, r.z};
}

float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 normalised(Vector3 v) {
    // A zero vector gives an infinite scale and NaN components, so callers check the length first.
    const float scale = 1.0f / std::sqrt(dot(v, v));
    return {v.x * scale, v.y * scale, v.z * scale};
}

Vector3 alongLine(Vector3 from, Vector3 d, float t) { return {from.x + t * d.x, from.y + t * d.y, from.z + t * d.z}; }

double squared(double v) { return v * v; }

}  // namespace

Vector3 UQ3DSceneUtil::vectorFromTheta(double theta, double phi, double orbit) {
    // Turning about X first takes (0, 0, r) to (0, −r sin φ, r cos φ), and the Y turn then swings
    // that around the pole. Example: θ = 90, φ = 0, r = 1 turns (0, 0, 1) into (1, 0, 0).
    const Quaternion aboutX = rotationAbout({1, 0, 0}, UQ3DDegreesToRadians(static_cast<float>(phi)));
    const Quaternion aboutY = rotationAbout({0, 1, 0}, UQ3DDegreesToRadians(static_cast<float>(theta)));
    return act(aboutY, act(aboutX, {0, 0, static_cast<float>(orbit)}));
}

Vector3 UQ3DSceneUtil::vectorFromPhi(double phi, double radius) { return vectorFromTheta(0, phi, radius); }

float UQ3DSceneUtil::angleFromPoint(scene::Point point) {
    if (point.x == 0 && point.y == 0) return 0;
    // The negated atan2 in degrees is shifted by +90 so that +y maps to 0. For (0, 1): atan2 =
    // 90°, negated −90, −90 − 90 + 180 = 0. For (1, 0): 0 − 90 + 180 = 90.
    float a = static_cast<float>(std::atan2(point.y, point.x) * -57.29577951308232);
    a = (a - 90.0f) + 180.0f;
    a = std::fmod(a, 360.0f);
    // fmod keeps the sign of its argument, so negatives are lifted here. A tiny negative remainder
    // can round up to exactly 360.
    if (a < 0) a += 360.0f;
    return a;
}

double UQ3DSceneUtil::shortestAngleBetween(double a, double b) {
    // The subtraction is done in float. A negative d always passes through unchanged, because 360
    // − d then exceeds d.
    const double d = std::fmod(static_cast<float>(a - b), 360.0f);
    return 360.0 - d > d ? d : 360.0 - d;
}

double UQ3DSceneUtil::modAngle(double x) {
    // Float precision. For example, −30 becomes −30 + 360 = 330.
    const float a = std::fmod(static_cast<float>(x), 360.0f);
    return a < 0 ? static_cast<double>(a) + 360.0 : a;
}

float UQ3DSceneUtil::angleBetweenVectorA(Vector3 a, Vector3 b) {
    // This check keeps normalised from producing NaN.
    if (dot(a, a) == 0 || dot(b, b) == 0) return 0;
    // Rounding can push the dot product of two unit vectors just past ±1, where acos would return
    // NaN.
    const float cosine = std::clamp(dot(normalised(a), normalised(b)), -1.0f, 1.0f);
    return UQ3DRadiansToDegrees(std::acos(cosine));
}

Vector3 UQ3DSceneUtil::vectorRotatedY(Vector3 v, float angleRad) {
    const float c = std::cos(angleRad), s = std::sin(angleRad);
    return {c * v.x + s * v.z, v.y, c * v.z - s * v.x};
}

Vector3 UQ3DSceneUtil::pointInFrontOfPoint(Vector3 point, Vector3 direction, double distance) {
    return {static_cast<float>(point.x + distance * direction.x), static_cast<float>(point.y + distance * direction.y),
            static_cast<float>(point.z + distance * direction.z)};
}

Vector3 UQ3DSceneUtil::calculateCameraDirection(Vector4 rotation) {
    // Turning by w about the negated axis is the same as turning by −w about the axis itself.
    const Vector3 axis{-rotation.x, -rotation.y, -rotation.z};
    if (dot(axis, axis) == 0) return {0, 0, -1};
    const Vector3 a = normalised(axis);
    // Rodrigues' rotation with t = 1 − c. Only the third column is needed, because the turned
    // vector is (0, 0, −1).
    const float c = std::cos(rotation.w), s = std::sin(rotation.w), t = 1 - c;
    // R·(0, 0, −1) = −(third column of c·I + s·[a]× + (1 − c)·a·aᵀ)
    return {-(s * a.y + t * a.x * a.z), -(-s * a.x + t * a.y * a.z), -(c + t * a.z * a.z)};
}

Vector3 UQ3DSceneUtil::calculateCameraDirection(const scene::Node& node) {
    return calculateCameraDirection(node.rotation());
}

std::shared_ptr<scene::Camera> UQ3DSceneUtil::defaultCamera() {
    // Each call builds a fresh camera; callers do not share one.
    auto camera = std::make_shared<scene::Camera>();
    camera->usesOrthographicProjection = false;
    camera->fieldOfView = 60;
    camera->screenSpaceAmbientOcclusionIntensity = 1;
    camera->screenSpaceAmbientOcclusionRadius = 5;
    camera->screenSpaceAmbientOcclusionBias = 0.03f;
    camera->screenSpaceAmbientOcclusionDepthThreshold = 0.2f;
    camera->screenSpaceAmbientOcclusionNormalThreshold = 0.3f;
    return camera;
}

std::uint64_t UQ3DSceneUtil::sphereLineIntersectionLineFrom(Vector3 from, Vector3 to, Vector3 sphereCenter,
                                                            float radius, Vector3& intersection1,
                                                            Vector3& intersection2) {
    // The line is from + t·d, with t = 0 at from and t = 1 at to. The quadratic solved is a t² + b
    // t + k = 0, where k = |from − centre|² − r².
    const Vector3 d{to.x - from.x, to.y - from.y, to.z - from.z};
    const float a = static_cast<float>(squared(d.x) + squared(d.y) + squared(d.z));
    if (a == 0) return 0;
    const float b = 2 * (d.x * (from.x - sphereCenter.x) + d.y * (from.y - sphereCenter.y) +
                         d.z * (from.z - sphereCenter.z));
    // k uses the expanded form of |centre − from|² − r², summed in double before the cast.
    const float k = static_cast<float>(squared(sphereCenter.x) + squared(sphereCenter.y) + squared(sphereCenter.z) +
                                       squared(from.x) + squared(from.y) + squared(from.z) -
                                       2 * (static_cast<double>(sphereCenter.x) * from.x +
                                            static_cast<double>(sphereCenter.y) * from.y +
                                            static_cast<double>(sphereCenter.z) * from.z) -
                                       squared(radius));
    const float delta = b * b - 4 * a * k;
    // Written as a negation so that a NaN discriminant also returns 0.
    if (!(delta >= 0)) return 0;
    // Only an exact zero counts as a tangent; a near-tangent line gives two close points.
    if (delta == 0) {
        intersection1 = alongLine(from, d, -b / (2 * a));
        intersection2 = from;
        return 1;
    }
    // The discriminant is recomputed in double. Since a > 0, intersection1 has the larger t.
    // Example: from (0, 0, −2), to (0, 0, 2), unit sphere at the origin: a = 16, b = −16, k = 3, s
    // = 8. This gives t = 0.75 (z = 1) and t = 0.25 (z = −1).
    const double s = std::sqrt(static_cast<double>(b) * b - 4.0 * a * k);
    intersection1 = alongLine(from, d, static_cast<float>((-b + s) / (2.0 * a)));
    intersection2 = alongLine(from, d, static_cast<float>((-b - s) / (2.0 * a)));
    return 2;
}

Vector4 UQ3DSceneUtil::SCNMatrix4MultMatrix(const scene::Matrix4& m, Vector4 v) {
    // Reads the 16 entries as four consecutive rows of four.
    auto row = [&](int i) { return m[4 * i] * v.x + m[4 * i + 1] * v.y + m[4 * i + 2] * v.z + m[4 * i + 3] * v.w; };
    return {row(0), row(1), row(2), row(3)};
}

bool UQ3DSceneUtil::gluUnProject(float winx, float winy, float winz, const scene::Matrix4& modelMatrix,
                                 const scene::Matrix4& projMatrix, Vector4 viewport, float& objx, float& objy,
                                 float& objz) {
    // A singular combined matrix yields no value and the call fails before any output is written.
    const std::optional<scene::Matrix4> inverse = uq3d_detail::inverted(uq3d_detail::product(modelMatrix, projMatrix));
    if (!inverse) return false;
    // Maps window coordinates to [−1, 1]. With viewport (0, 0, 800, 600), winx = 400 and winz =
    // 0.5 both map to 0. A zero viewport width or height divides by zero.
    const Vector4 in{(winx - viewport.x) / viewport.z * 2 - 1, (winy - viewport.y) / viewport.w * 2 - 1,
                     2 * winz - 1, 1};
    const Vector4 out = SCNMatrix4MultMatrix(*inverse, in);
    // Perspective divide. A zero w is a point at infinity.
    if (out.w == 0) return false;
    objx = out.x / out.w;
    objy = out.y / out.w;
    objz = out.z / out.w;
    return true;
}

UQ3DSceneUtil& UQ3DSceneUtil::sharedInstance() {
    // Constructed on the first call; it lives until the program exits.
    static UQ3DSceneUtil instance;
    return instance;
}
