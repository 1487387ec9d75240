#pragma once
// The evaluated state of a scene for one frame: every node's world transform with constraints
// applied, as the renderer draws it and hit tests see it.

#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace scene {

struct PresentedNode {
    Node* node = nullptr;
    Matrix4 world;       // with constraints
    bool hidden = false;  // the node or an ancestor is hidden
};

struct Presentation {
    Matrix4 pointOfViewWorld;       // identity without a point of view
    std::vector<PresentedNode> nodes;  // depth first from the root, the root included
};

// Evaluates the scene as seen from `pointOfView` (which may be null, or outside the scene).
Presentation present(const Scene& scene, const Node* pointOfView);

// The world transform of one node with constraints applied along its ancestors.
Matrix4 presentedWorldTransform(const Node& node, const Node* pointOfView);

// A node's constraints applied in order to its world transform.
Matrix4 applyConstraints(const Node& node, Matrix4 world, const ConstraintContext& context);

}  // namespace scene
