/*
 * Computes every node's world transform with its constraints applied. present evaluates the point
 * of view first, gives that result to every constraint through the context, then walks the tree
 * depth first from the root, composing each node with its parent's world and passing hidden down.
 * presentedWorldTransform reaches one node by recursing up through its ancestors.
 */
#include "platform/scene/presentation.h"

#include "platform/scene/vector_math.h"

namespace scene {

Matrix4 applyConstraints(const Node& node, Matrix4 world, const ConstraintContext& context) {
    // Each constraint receives the previous one's result, so their order matters; null entries are
    // skipped.
    for (const auto& c : node.constraints)
        if (c) world = c->apply(node, world, context);
    return world;
}

namespace {

// The point of view's own world transform: its constraints (a look-at) do not depend on it.
Matrix4 pointOfViewTransform(const Node* pointOfView) {
    if (!pointOfView) return Matrix4::identity();
    ConstraintContext none;
    Matrix4 parentWorld;
    // Ancestors are evaluated without a point of view, so working out the point of view never
    // needs its own transform.
    if (const Node* parent = pointOfView->parent()) parentWorld = presentedWorldTransform(*parent, nullptr);
    return applyConstraints(*pointOfView, pointOfView->transform() * parentWorld, none);
}

void walk(const NodePtr& node, const Matrix4& parentWorld, bool parentHidden, const ConstraintContext& context,
          Presentation& out) {
    Matrix4 world = applyConstraints(*node, node->transform() * parentWorld, context);
    bool hidden = parentHidden || node->hidden;
    out.nodes.push_back({node.get(), world, hidden});
    for (const auto& child : node->childNodes()) walk(child, world, hidden, context, out);
}

}  // namespace

Presentation present(const Scene& scene, const Node* pointOfView) {
    Presentation out;
    out.pointOfViewWorld = pointOfViewTransform(pointOfView);
    ConstraintContext context{out.pointOfViewWorld};
    walk(scene.rootNode(), Matrix4::identity(), false, context, out);
    return out;
}

Matrix4 presentedWorldTransform(const Node& node, const Node* pointOfView) {
    ConstraintContext context{pointOfViewTransform(pointOfView)};
    Matrix4 parentWorld;
    if (const Node* parent = node.parent()) parentWorld = presentedWorldTransform(*parent, pointOfView);
    return applyConstraints(node, node.transform() * parentWorld, context);
}

}  // namespace scene
