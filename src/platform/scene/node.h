#pragma once
// A node of the scene graph: a transform in its parent's space with optional geometry, camera and
// light, constraints and children. Nodes are shared (std::shared_ptr) and may be subclassed.
//
// The transform is scale, then orientation, then position (see vector_math.h for the matrix
// convention). Parents own their children; a child points back to its parent weakly.
// The graph is built and edited on one thread (the GUI thread for a scene in a SceneView); see
// scene.h for how a rendering thread shares it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/camera.h"
#include "platform/scene/constraint.h"
#include "platform/scene/geometry.h"
#include "platform/scene/light.h"
#include "platform/scene/math_types.h"

namespace scene {

class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    explicit Node(std::shared_ptr<Geometry> geometry);
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    std::shared_ptr<Geometry> geometry;
    std::shared_ptr<Camera> camera;
    std::shared_ptr<Light> light;
    // Bits that hit tests and lights filter on.
    unsigned categoryBitMask = 1;
    bool castsShadow = true;
    // A hidden node and its subtree are not drawn; hit tests list them after visible results.
    bool hidden = false;
    // Drawing order across the scene: nodes with a higher order are drawn after those with a
    // lower one (0 is the default; the opaque and transparent passes belong to order 0), and
    // hit tests list what is drawn on top first among the hits in front of the nearest opaque
    // node of order 0 (hit_test.h). Within one order the renderer's own sorting holds.
    int renderingOrder = 0;
    // Applied in order, every frame.
    std::vector<std::shared_ptr<Constraint>> constraints;

    // Local transform.
    Vector3 position() const { return position_; }
    void setPosition(Vector3 p) { position_ = p; }
    Vector4 orientation() const { return orientation_; }  // unit quaternion
    void setOrientation(Vector4 quaternion);
    Vector4 rotation() const;  // axis and angle (radians) in w
    void setRotation(Vector4 axisAngle);
    Vector3 scale() const { return scale_; }
    void setScale(Vector3 s) { scale_ = s; }
    Matrix4 transform() const;
    // Decomposes into position, orientation and scale (shear is not kept).
    void setTransform(const Matrix4& m);
    // Turns the node by a quaternion about a point of its parent's space.
    void rotate(Vector4 quaternion, Vector3 aroundTarget);

    // Hierarchy.
    Node* parent() const { return parent_; }
    std::shared_ptr<Node> parentNode() const;
    const std::vector<std::shared_ptr<Node>>& childNodes() const { return children_; }
    void addChildNode(std::shared_ptr<Node> child);  // moves it from its old parent
    void insertChildNode(std::shared_ptr<Node> child, std::size_t index);
    void removeFromParentNode();
    // The first node in this subtree (depth first, this node included) with the name, or null.
    std::shared_ptr<Node> childNodeNamed(const std::string& name, bool recursively = true);
    void enumerateHierarchy(const std::function<void(Node&)>& visit);

    // Model transform to the root's space (constraints not applied).
    Matrix4 worldTransform() const;
    Vector3 worldPosition() const;
    // A point of this node's space in the space of `node` (null: the root's space), and back.
    Vector3 convertPosition(Vector3 position, const Node* toNode) const;
    Vector3 convertPositionFrom(Vector3 position, const Node* fromNode) const;

private:
    Vector3 position_;
    Vector4 orientation_{0, 0, 0, 1};
    Vector3 scale_{1, 1, 1};
    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
};

using NodePtr = std::shared_ptr<Node>;

}  // namespace scene
