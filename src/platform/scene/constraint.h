#pragma once
// Constraints orient a node every frame, after its own transform and before drawing or hit
// testing. They change only the transform the renderer uses (the node's presentation); the
// node's own position, rotation and scale keep the values that were set. A constraint may turn
// a node or shrink it, never grow it: hit tests bound a node by its unconstrained scale.

#include <memory>

#include "platform/scene/math_types.h"

namespace scene {

class Node;

// What a constraint may look at while it is evaluated.
struct ConstraintContext {
    Matrix4 pointOfViewWorld;  // the point of view's evaluated world transform
};

class Constraint {
public:
    virtual ~Constraint();
    // Returns the node's world transform with its rotation replaced; translation and scale are
    // kept. `world` is the node's world transform before this constraint.
    virtual Matrix4 apply(const Node& node, const Matrix4& world, const ConstraintContext& context) const = 0;
};

// Turns the node so its −Z axis points at the target's world position (as cameras look). The
// target's model world transform is used (its own constraints do not move its position).
class LookAtConstraint final : public Constraint {
public:
    explicit LookAtConstraint(std::shared_ptr<Node> target);

    std::shared_ptr<Node> target() const { return target_.lock(); }
    void setTarget(std::shared_ptr<Node> target) { target_ = target; }

    // With gimbal lock the node's up (+Y) stays in the plane of the world's up (+Y) and the
    // viewing direction, so the horizon never rolls. Without it the node's up is taken from its
    // own unconstrained +Y axis.
    bool gimbalLockEnabled = false;

    Matrix4 apply(const Node& node, const Matrix4& world, const ConstraintContext& context) const override;

private:
    std::weak_ptr<Node> target_;  // weak: a target never keeps itself alive through its watchers
};

enum class BillboardAxis : unsigned { x = 1, y = 2, z = 4, all = 7 };

// Turns the node so its +Z axis points toward the point of view: a flat disc built along Z shows
// its top face to the camera. Free about all axes, the node's +Y follows the camera's up; free
// about Y only, the node turns about the world's vertical.
class BillboardConstraint final : public Constraint {
public:
    BillboardConstraint() = default;
    explicit BillboardConstraint(BillboardAxis freeAxes) : freeAxes(freeAxes) {}

    BillboardAxis freeAxes = BillboardAxis::all;

    Matrix4 apply(const Node& node, const Matrix4& world, const ConstraintContext& context) const override;
};

// Keeps the node from growing on screen as the point of view comes closer: nearer than
// `referenceDistance` (scene units, from the point of view to the node's origin) the node's
// scale is multiplied by distance / referenceDistance, so its size in pixels stays what it is at
// the reference distance; at and beyond it the node is left as it is. Put it before a billboard
// constraint (the renderer looks for the billboard last).
class ScreenSizeConstraint final : public Constraint {
public:
    explicit ScreenSizeConstraint(float referenceDistance) : referenceDistance(referenceDistance) {}

    float referenceDistance;

    Matrix4 apply(const Node& node, const Matrix4& world, const ConstraintContext& context) const override;
};

}  // namespace scene
