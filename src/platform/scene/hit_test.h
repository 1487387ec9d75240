#pragma once
// Hit testing on the CPU: which nodes lie under a point of a view.
//
// The ray runs from the point of view through the view point; nodes are tested with their world
// bounding sphere first, then their actual triangles (through a per-geometry bounding-volume
// hierarchy). Results come in the order they are seen: nearest first, except that among the
// hits in front of the nearest opaque, depth-writing node of rendering order 0 (what later draws
// are tested against), those drawn later (a higher Node::renderingOrder) come first, nearest
// first within one order; hidden nodes follow all visible ones.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/math_types.h"
#include "platform/scene/node.h"
#include "platform/scene/presentation.h"
#include "platform/scene/scene.h"

namespace scene {

struct HitTestResult {
    NodePtr node;
    Vector3 worldCoordinates;
    Vector3 localCoordinates;  // in the node's space
    Vector3 worldNormal;       // of the hit face, unit length
    float distance = 0;        // from the ray origin (the camera, or the near plane for orthographic)
    int faceIndex = -1;        // triangle number in the geometry's element
    Point textureCoordinates;  // interpolated, when the geometry has them
    bool hidden = false;       // the node or an ancestor is hidden
    int renderingOrder = 0;    // the node's, when it was tested
    bool occludes = false;     // opaque and writing depth: what is drawn later is hidden behind it
};

enum class HiddenNodes { last, ignore };

struct HitTestOptions {
    // Category bits a node must share to be tested.
    unsigned categoryBitMask = ~0u;
    HiddenNodes hiddenNodes = HiddenNodes::last;
    // Ignore faces seen from behind unless the material is double-sided.
    bool backFaceCulling = true;
    // Stop at the first triangle found along the ray in each node (faster; only one result per node
    // is ever returned anyway).
    bool firstFoundOnly = false;
};

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
};

// The world ray through a view point (origin top left, y down, in the view's units).
Ray rayThroughViewPoint(const Camera& camera, const Matrix4& pointOfViewWorld, Size viewSize, Point viewPoint);

// Projects a world point to view coordinates; z is the depth in 0 (near) … 1 (far).
Vector3 projectPoint(const Camera& camera, const Matrix4& pointOfViewWorld, Size viewSize, Vector3 world);
// The world point at a view point and depth (the inverse of projectPoint).
Vector3 unprojectPoint(const Camera& camera, const Matrix4& pointOfViewWorld, Size viewSize, Vector3 viewPointAndDepth);

// The hit test itself. Without a point of view (or one without a camera) the result is empty.
std::vector<HitTestResult> hitTest(const Scene& scene, const Node* pointOfView, Size viewSize, Point viewPoint,
                                   const HitTestOptions& options = {});
// The same on an already evaluated presentation (the renderer reuses its last frame's).
std::vector<HitTestResult> hitTest(const Presentation& presentation, const Camera& camera, Size viewSize,
                                   Point viewPoint, const HitTestOptions& options = {});
std::vector<HitTestResult> hitTestRay(const Presentation& presentation, Ray ray, const HitTestOptions& options = {});

// What a pick needs of a node with geometry, kept from one frame: picks on a frame's copy see
// that frame whatever happens to the scene afterwards (a renderer keeps the copy of the frame
// it drew last). The copy keeps its nodes and geometries alive.
struct PickableNode {
    NodePtr node;
    Matrix4 world;  // with constraints
    std::shared_ptr<const Geometry> geometry;
    unsigned categoryBitMask = 1;
    bool hidden = false;
    bool doubleSided = false;  // of its first material
    int renderingOrder = 0;
    bool occludes = false;     // its first material is opaque and writes depth
};
std::vector<PickableNode> pickableNodes(const Presentation& presentation);
std::vector<HitTestResult> hitTestRay(const std::vector<PickableNode>& nodes, Ray ray, const HitTestOptions& options = {});

}  // namespace scene
