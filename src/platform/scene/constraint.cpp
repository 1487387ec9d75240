/*
 * Constraints that rewrite a node's world transform. Look-at turns the node toward a target node,
 * billboard turns it toward the point of view, and screen-size shrinks it as the viewer comes
 * nearer. Turning goes through axesFacing, which builds an orthonormal frame, and then withAxes,
 * which writes that frame into the matrix using each row's old length as its scale. When no frame
 * can be built or the target is gone, the world transform passes through unchanged.
 */
#include "platform/scene/constraint.h"

#include <cmath>

#include "platform/scene/node.h"
#include "platform/scene/vector_math.h"

namespace scene {

Constraint::~Constraint() = default;

namespace {

// A world transform with the given orthonormal axes (rows), keeping the scale and translation.
Matrix4 withAxes(const Matrix4& world, Vector3 x, Vector3 y, Vector3 z) {
    // Row lengths are the node's scale along each axis; a first row of (2, 0, 0) gives x scale 2,
    // which the new x axis keeps.
    Vector3 s{length(Vector3{world[0], world[1], world[2]}), length(Vector3{world[4], world[5], world[6]}),
              length(Vector3{world[8], world[9], world[10]})};
    Matrix4 m = world;
    m[0] = x.x * s.x, m[1] = x.y * s.x, m[2] = x.z * s.x;
    m[4] = y.x * s.y, m[5] = y.y * s.y, m[6] = y.z * s.y;
    m[8] = z.x * s.z, m[9] = z.y * s.z, m[10] = z.z * s.z;
    return m;
}

// Axes for a node whose +Z is `back` and whose +Y leans toward `up`; false when degenerate.
bool axesFacing(Vector3 back, Vector3 up, Vector3& x, Vector3& y, Vector3& z) {
    z = normalize(back);
    if (length(z) == 0) return false;
    // x is perpendicular to both up and z, and it shrinks toward zero as the two become parallel.
    x = cross(up, z);
    if (length(x) < 1e-6f) {
        // Looking straight along up: any perpendicular up will do.
        Vector3 alt = std::fabs(z.z) < 0.9f ? Vector3{0, 0, 1} : Vector3{1, 0, 0};
        x = cross(alt, z);
    }
    x = normalize(x);
    // z and x are unit length and perpendicular, so their cross product is already unit length.
    y = cross(z, x);
    return true;
}

}  // namespace

LookAtConstraint::LookAtConstraint(std::shared_ptr<Node> target) : target_(target) {}

Matrix4 LookAtConstraint::apply(const Node&, const Matrix4& world, const ConstraintContext&) const {
    auto target = target_.lock();
    // The target is held weakly; once it is destroyed, the node keeps its transform.
    if (!target) return world;
    Vector3 position = translationOf(world);
    Vector3 toTarget = target->worldPosition() - position;
    // With gimbal lock, world +Y is up; otherwise the node's own current Y axis is up, so it keeps
    // its roll.
    Vector3 up = gimbalLockEnabled ? Vector3{0, 1, 0} : normalize(Vector3{world[4], world[5], world[6]});
    Vector3 x, y, z;
    // The node looks along −Z, so +Z is given the direction away from the target; a target at the
    // node's own position leaves the transform as it was.
    if (!axesFacing(-toTarget, up, x, y, z)) return world;
    return withAxes(world, x, y, z);
}

Matrix4 BillboardConstraint::apply(const Node&, const Matrix4& world, const ConstraintContext& context) const {
    Vector3 position = translationOf(world);
    Vector3 eye = translationOf(context.pointOfViewWorld);
    Vector3 cameraUp = normalize(Vector3{context.pointOfViewWorld[4], context.pointOfViewWorld[5], context.pointOfViewWorld[6]});
    Vector3 toEye = eye - position;
    Vector3 x, y, z;
    unsigned axes = static_cast<unsigned>(freeAxes);
    // Only a mask equal to y alone takes the upright path; every other mask faces the eye fully.
    if (axes == static_cast<unsigned>(BillboardAxis::y)) {
        // Turn about the world vertical only.
        toEye.y = 0;
        if (!axesFacing(toEye, {0, 1, 0}, x, y, z)) return world;
        return withAxes(world, x, y, z);
    }
    if (!axesFacing(toEye, cameraUp, x, y, z)) return world;
    return withAxes(world, x, y, z);
}

Matrix4 ScreenSizeConstraint::apply(const Node&, const Matrix4& world, const ConstraintContext& context) const {
    const float distance = length(translationOf(context.pointOfViewWorld) - translationOf(world));
    // The node is only shrunk nearer than referenceDistance; farther away, or without a positive
    // reference, it is left as it is.
    if (!(referenceDistance > 0) || !(distance < referenceDistance)) return world;
    // Scale falls in proportion to distance: at half the reference distance every axis is halved,
    // so the node keeps the on-screen size it has at the reference distance.
    const float k = distance / referenceDistance;
    Matrix4 m = world;
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) m[i] *= k;
    return m;
}

}  // namespace scene
