/*
 * Implements the scene graph node: a local transform kept as position, unit quaternion and scale,
 * in a tree where parents hold shared pointers to children and children a raw pointer back.
 * insertChildNode and removeFromParentNode keep both directions in step, and world transforms are
 * found by walking the back pointers to the root.
 */
#include "platform/scene/node.h"

#include <algorithm>

#include "platform/scene/vector_math.h"

namespace scene {

Node::Node() = default;
Node::Node(std::shared_ptr<Geometry> g) : geometry(std::move(g)) {}

Node::~Node() {
    // Children can outlive this node through other owners; clearing their back pointers stops them
    // pointing at a destroyed parent.
    for (auto& child : children_) child->parent_ = nullptr;
}

void Node::setOrientation(Vector4 q) { orientation_ = quaternionNormalize(q); }

Vector4 Node::rotation() const { return axisAngleFromQuaternion(orientation_); }

void Node::setRotation(Vector4 axisAngle) { orientation_ = quaternionFromAxisAngle(axisAngle); }

Matrix4 Node::transform() const { return composeTransform(position_, orientation_, scale_); }

void Node::setTransform(const Matrix4& m) { decomposeTransform(m, position_, orientation_, scale_); }

void Node::rotate(Vector4 q, Vector3 aroundTarget) {
    q = quaternionNormalize(q);
    position_ = aroundTarget + scene::rotate(q, position_ - aroundTarget);
    orientation_ = quaternionNormalize(quaternionMultiply(q, orientation_));
}

// shared_from_this needs the parent to be owned by a std::shared_ptr.
std::shared_ptr<Node> Node::parentNode() const { return parent_ ? parent_->shared_from_this() : nullptr; }

void Node::addChildNode(std::shared_ptr<Node> child) { insertChildNode(std::move(child), children_.size()); }

void Node::insertChildNode(std::shared_ptr<Node> child, std::size_t index) {
    if (!child || child.get() == this) return;
    // Refuses any ancestor of this node, since adding it would close a loop.
    for (Node* p = parent_; p; p = p->parent_)
        if (p == child.get()) return;  // would make a cycle
    // A child already here is removed first, so index then counts the list without it.
    child->removeFromParentNode();
    child->parent_ = this;
    // An index past the end appends: with 3 children, index 10 inserts at 3.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

void Node::removeFromParentNode() {
    if (!parent_) return;
    auto keep = shared_from_this();  // the parent's reference may be the last one
    auto& siblings = parent_->children_;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [this](const auto& n) { return n.get() == this; }),
                   siblings.end());
    parent_ = nullptr;
}

std::shared_ptr<Node> Node::childNodeNamed(const std::string& wanted, bool recursively) {
    for (auto& child : children_) {
        // Only children are compared, each before its own subtree; this node's name is never
        // checked.
        if (child->name == wanted) return child;
        if (recursively)
            if (auto found = child->childNodeNamed(wanted, true)) return found;
    }
    return nullptr;
}

void Node::enumerateHierarchy(const std::function<void(Node&)>& visit) {
    visit(*this);
    // The list is copied after this node's own visit, so edits made while visiting one child do
    // not change which siblings are visited.
    auto children = children_;  // the visitor may edit the graph
    for (auto& child : children) child->enumerateHierarchy(visit);
}

Matrix4 Node::worldTransform() const {
    Matrix4 m = transform();
    // With row vectors, multiplying each parent's transform on the right applies the local
    // transform first, then each ancestor's up to the root.
    for (const Node* p = parent_; p; p = p->parent_) m = m * p->transform();
    return m;
}

Vector3 Node::worldPosition() const { return translationOf(worldTransform()); }

Vector3 Node::convertPosition(Vector3 p, const Node* toNode) const {
    Vector3 world = transformPoint(worldTransform(), p);
    if (!toNode) return world;
    return transformPoint(inverse(toNode->worldTransform()), world);
}

Vector3 Node::convertPositionFrom(Vector3 p, const Node* fromNode) const {
    // A null source means p is already in the root's space.
    Vector3 world = fromNode ? transformPoint(fromNode->worldTransform(), p) : p;
    return transformPoint(inverse(worldTransform()), world);
}

}  // namespace scene
