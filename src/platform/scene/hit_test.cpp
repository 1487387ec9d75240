/*
 * Finds the scene nodes that a ray or view point meets, and maps points between world and view
 * coordinates. Rays are built by unprojecting through the inverse view-projection matrix. Each
 * candidate node is first rejected by its world bounding sphere where possible, then its
 * geometry's triangle BVH is intersected in the node's local space, and the hit is completed with
 * world position, distance, normal and texture coordinates. Nodes come from a presentation's flat
 * list, from a prebuilt pickable list, or from a walk of the live graph that composes transforms
 * and runs constraints itself. All paths share one ordering step.
 */
#include "platform/scene/hit_test.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/material.h"
#include "platform/scene/vector_math.h"

namespace scene {

namespace {

Matrix4 viewProjection(const Camera& camera, const Matrix4& povWorld, Size viewSize) {
    // A zero height falls back to aspect 1 so the projection stays finite; matrices compose
    // row-vector style, world to view first and then view to clip.
    double aspect = viewSize.height > 0 ? viewSize.width / viewSize.height : 1;
    return inverse(povWorld) * camera.projectionTransform(aspect);
}

const Camera* cameraOf(const Node* pov) { return pov && pov->camera ? pov->camera.get() : nullptr; }

}  // namespace

Ray rayThroughViewPoint(const Camera& camera, const Matrix4& povWorld, Size viewSize, Point p) {
    Matrix4 inv = inverse(viewProjection(camera, povWorld, viewSize));
    // Converts view coordinates to normalised device coordinates with y flipped: in a 200×100
    // view, the point (50, 25) gives nx = -0.5 and ny = 0.5.
    float nx = viewSize.width > 0 ? static_cast<float>(2 * p.x / viewSize.width - 1) : 0;
    float ny = viewSize.height > 0 ? static_cast<float>(1 - 2 * p.y / viewSize.height) : 0;
    // Unprojecting at the near (-1) and far (+1) depth planes gives two points on the ray; the
    // near one becomes its origin.
    Vector3 nearPoint = transformPoint(inv, {nx, ny, -1});
    Vector3 farPoint = transformPoint(inv, {nx, ny, 1});
    return {nearPoint, normalize(farPoint - nearPoint)};
}

Vector3 projectPoint(const Camera& camera, const Matrix4& povWorld, Size viewSize, Vector3 world) {
    Vector4 clip = transformVector(viewProjection(camera, povWorld, viewSize), {world.x, world.y, world.z, 1});
    // A point with w of zero lies in the camera's plane and has no projection, so the origin is
    // returned.
    if (clip.w == 0) return {0, 0, 0};
    float x = clip.x / clip.w, y = clip.y / clip.w, z = clip.z / clip.w;
    // Converts NDC to view pixels and a depth in 0..1: NDC (0, 0, 0) in a 200×100 view gives (100,
    // 50, 0.5).
    return {static_cast<float>((x + 1) / 2 * viewSize.width), static_cast<float>((1 - y) / 2 * viewSize.height), (z + 1) / 2};
}

Vector3 unprojectPoint(const Camera& camera, const Matrix4& povWorld, Size viewSize, Vector3 p) {
    Matrix4 inv = inverse(viewProjection(camera, povWorld, viewSize));
    float nx = viewSize.width > 0 ? static_cast<float>(2 * p.x / viewSize.width - 1) : 0;
    float ny = viewSize.height > 0 ? static_cast<float>(1 - 2 * p.y / viewSize.height) : 0;
    // p.z is a depth in 0..1, as projectPoint returns it, mapped back to the -1..1 NDC range.
    return transformPoint(inv, {nx, ny, 2 * p.z - 1});
}

namespace {

float maxScale(const Matrix4& m) {
    // The longest of the three basis rows, so a sphere scaled by it still encloses the geometry
    // under non-uniform scale.
    return std::max({length(Vector3{m[0], m[1], m[2]}), length(Vector3{m[4], m[5], m[6]}), length(Vector3{m[8], m[9], m[10]})});
}

bool rayMeetsSphere(const Ray& ray, Vector3 centre, float radius) {
    Vector3 oc = centre - ray.origin;
    float along = dot(oc, ray.direction);
    // A centre more than one radius behind the origin cannot be reached by a ray going forward.
    if (along < -radius) return false;  // wholly behind the origin
    // Compares the squared distance from the centre to the ray's line with the squared radius,
    // with a small relative and absolute slack so that grazing spheres are kept.
    return dot(oc, oc) - along * along <= radius * radius * 1.0001f + 1e-12f;
}

bool wanted(const Geometry* g, unsigned categoryBitMask, bool hidden, const HitTestOptions& options) {
    // Without geometry or BVH triangles, there is nothing to intersect.
    if (!g || g->triangleBvh().empty()) return false;
    if ((categoryBitMask & options.categoryBitMask) == 0) return false;
    // Hidden nodes are still tested unless the options ask to ignore them.
    return !(hidden && options.hiddenNodes == HiddenNodes::ignore);
}

bool wanted(const Node& node, bool hidden, const HitTestOptions& options) {
    return wanted(node.geometry.get(), node.categoryBitMask, hidden, options);
}

bool isDoubleSided(const Geometry& g) {
    auto material = g.firstMaterial();
    return material && material->doubleSided;
}

bool occludesLaterDraws(const Geometry& g) {
    auto material = g.firstMaterial();
    // The first material stands for the whole geometry; only opaque, depth-writing materials hide
    // what is drawn after them.
    return material && material->writesToDepthBuffer && !material->isTransparent();
}

struct DrawnAs {
    int renderingOrder = 0;
    bool occludes = false;
};

// Bounding sphere, then triangles; appends a result when the ray meets the node. The result
// names `kept` when given, otherwise the node itself.
void testNode(const Node& node, const NodePtr& kept, const Geometry& geometry, bool doubleSided, DrawnAs drawn,
              const Matrix4& world, bool hidden, const Ray& ray, const HitTestOptions& options,
              std::vector<HitTestResult>& results) {
    const Geometry* g = &geometry;
    if (!rayMeetsSphere(ray, transformPoint(world, g->boundingSphereCenter()), g->boundingSphereRadius() * maxScale(world)))
        return;
    // The ray is moved into local space, where the BVH lives; its direction is not renormalised
    // there.
    Matrix4 inv = inverse(world);
    Vector3 o = transformPoint(inv, ray.origin);
    Vector3 d = transformDirection(inv, ray.direction);
    bool cull = options.backFaceCulling && !doubleSided;
    RayHit hit;
    if (!g->triangleBvh().intersect(o, d, cull, hit, 3.4e38f, options.firstFoundOnly)) return;
    HitTestResult r;
    // Presentation and graph results name the node itself; pickable lists pass their stored
    // pointer.
    r.node = kept ? kept : std::const_pointer_cast<Node>(node.shared_from_this());
    // hit.t is measured along the untransformed local direction, so the world distance is
    // recomputed from the world point rather than taken from t.
    r.localCoordinates = o + d * hit.t;
    r.worldCoordinates = transformPoint(world, r.localCoordinates);
    r.distance = length(r.worldCoordinates - ray.origin);
    r.faceIndex = hit.triangle;
    r.hidden = hidden;
    r.renderingOrder = drawn.renderingOrder;
    r.occludes = drawn.occludes;
    const auto& idx = g->element().indices;
    // Triangle i uses indices 3i to 3i+2; for example, triangle 4 reads indices 12, 13 and 14.
    std::size_t t3 = static_cast<std::size_t>(hit.triangle) * 3;
    const auto* pos = g->source(SourceSemantic::vertex);
    Vector3 a = pos->vectors[idx[t3]], b = pos->vectors[idx[t3 + 1]], c = pos->vectors[idx[t3 + 2]];
    Vector3 n = cross(b - a, c - a);
    // Normals transform with the inverse transpose: n' = inv · n in the row-vector convention.
    Vector3 worldNormal{inv[0] * n.x + inv[1] * n.y + inv[2] * n.z, inv[4] * n.x + inv[5] * n.y + inv[6] * n.z,
                        inv[8] * n.x + inv[9] * n.y + inv[10] * n.z};
    // The normal is negated when the BVH reports a back-face hit.
    r.worldNormal = normalize(hit.frontFace ? worldNormal : -worldNormal);
    // Texture coordinates are filled in only when there is exactly one per vertex position.
    if (const auto* uv = g->source(SourceSemantic::texcoord); uv && uv->points.size() == pos->vectors.size()) {
        Point ta = uv->points[idx[t3]], tb = uv->points[idx[t3 + 1]], tc = uv->points[idx[t3 + 2]];
        // Barycentric weights: u and v weight the second and third vertices, and the first takes
        // the rest; u = 0.25 and v = 0.5 give 0.25, 0.25 and 0.5.
        double w0 = 1.0 - hit.u - hit.v;
        r.textureCoordinates = {w0 * ta.x + hit.u * tb.x + hit.v * tc.x, w0 * ta.y + hit.u * tb.y + hit.v * tc.y};
    }
    results.push_back(std::move(r));
}

void sortNearestFirst(std::vector<HitTestResult>& results) {
    std::stable_sort(results.begin(), results.end(), [](const HitTestResult& a, const HitTestResult& b) {
        // Visible hits come before hidden ones, and each group is ordered by ascending distance;
        // the stable sort keeps input order on ties.
        if (a.hidden != b.hidden) return !a.hidden;
        return a.distance < b.distance;
    });
    // In front of the first opaque node of order 0, what is drawn later lies on top; behind it,
    // a later draw fails the depth test and stays hidden.
    auto front = std::find_if(results.begin(), results.end(),
                              [](const HitTestResult& r) { return r.hidden || (r.occludes && r.renderingOrder == 0); });
    // Being stable, this keeps hits of equal rendering order nearest first.
    std::stable_sort(results.begin(), front, [](const HitTestResult& a, const HitTestResult& b) {
        return a.renderingOrder > b.renderingOrder;
    });
}

// Walks the graph computing transforms and constraints only where they can matter: a leaf
// whose orientation-independent bounds miss the ray is skipped before its transform is composed
// or its constraints run (the globe's 1,200 billboarded dots).
void walk(const Node& node, const Matrix4& parentWorld, float parentScale, bool parentHidden, const ConstraintContext& context,
          const Ray& ray, const HitTestOptions& options, std::vector<HitTestResult>& results) {
    bool hidden = parentHidden || node.hidden;
    bool testable = wanted(node, hidden, options);
    if (node.childNodes().empty()) {
        // Leaves that cannot be hit are dropped at once; inner nodes are always walked for their
        // children.
        if (!testable) return;
        // Turned any way about its origin, the node stays inside this sphere.
        const Geometry* g = node.geometry.get();
        Vector3 s = node.scale();
        // The largest absolute axis scale covers both non-uniform and mirrored scale.
        float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) * parentScale;
        // For example, a bounding centre 2 from the origin, a radius of 1 and a scale of 3 give a
        // reach of 9.
        float reach = (length(g->boundingSphereCenter()) + g->boundingSphereRadius()) * scale;
        if (!rayMeetsSphere(ray, transformPoint(parentWorld, node.position()), reach)) return;
    }
    Matrix4 world = node.transform() * parentWorld;
    // Constraints may replace the composed transform, so they run before the node is tested and
    // before its children inherit it.
    if (!node.constraints.empty()) world = applyConstraints(node, world, context);
    if (testable)
        testNode(node, nullptr, *node.geometry, isDoubleSided(*node.geometry),
                 {node.renderingOrder, occludesLaterDraws(*node.geometry)}, world, hidden, ray, options, results);
    // Children receive this world's largest axis scale for their own leaf bounds.
    float scale = maxScale(world);
    for (const auto& child : node.childNodes()) walk(*child, world, scale, hidden, context, ray, options, results);
}

}  // namespace

std::vector<HitTestResult> hitTestRay(const Presentation& presentation, Ray ray, const HitTestOptions& options) {
    std::vector<HitTestResult> results;
    // Presentation nodes already carry world transforms and inherited hidden flags, so nothing is
    // recomputed here.
    for (const PresentedNode& pn : presentation.nodes)
        if (wanted(*pn.node, pn.hidden, options))
            testNode(*pn.node, nullptr, *pn.node->geometry, isDoubleSided(*pn.node->geometry),
                     {pn.node->renderingOrder, occludesLaterDraws(*pn.node->geometry)}, pn.world, pn.hidden, ray, options,
                     results);
    sortNearestFirst(results);
    return results;
}

std::vector<PickableNode> pickableNodes(const Presentation& presentation) {
    std::vector<PickableNode> nodes;
    for (const PresentedNode& pn : presentation.nodes) {
        const Node& n = *pn.node;
        if (!n.geometry) continue;
        // Each entry copies what testNode needs, so later hit tests can run from this list alone.
        nodes.push_back({std::const_pointer_cast<Node>(n.shared_from_this()), pn.world, n.geometry, n.categoryBitMask, pn.hidden,
                         isDoubleSided(*n.geometry), n.renderingOrder, occludesLaterDraws(*n.geometry)});
    }
    return nodes;
}

std::vector<HitTestResult> hitTestRay(const std::vector<PickableNode>& nodes, Ray ray, const HitTestOptions& options) {
    std::vector<HitTestResult> results;
    for (const PickableNode& p : nodes)
        if (wanted(p.geometry.get(), p.categoryBitMask, p.hidden, options))
            testNode(*p.node, p.node, *p.geometry, p.doubleSided, {p.renderingOrder, p.occludes}, p.world, p.hidden, ray,
                     options, results);
    sortNearestFirst(results);
    return results;
}

std::vector<HitTestResult> hitTest(const Presentation& presentation, const Camera& camera, Size viewSize, Point viewPoint,
                                   const HitTestOptions& options) {
    // An empty view has no point to cast a ray through, so there are no hits.
    if (!(viewSize.width > 0 && viewSize.height > 0)) return {};
    return hitTestRay(presentation, rayThroughViewPoint(camera, presentation.pointOfViewWorld, viewSize, viewPoint), options);
}

std::vector<HitTestResult> hitTest(const Scene& scene, const Node* pointOfView, Size viewSize, Point viewPoint,
                                   const HitTestOptions& options) {
    const Camera* camera = cameraOf(pointOfView);
    // A point of view without a camera gives no results.
    if (!camera || !(viewSize.width > 0 && viewSize.height > 0)) return {};
    // The point of view's presented world transform both places the ray and is given to the
    // constraints.
    ConstraintContext context{presentedWorldTransform(*pointOfView, pointOfView)};
    Ray ray = rayThroughViewPoint(*camera, context.pointOfViewWorld, viewSize, viewPoint);
    std::vector<HitTestResult> results;
    // The walk starts from the root with the identity transform, a scale of 1 and nothing hidden.
    walk(*scene.rootNode(), Matrix4::identity(), 1, false, context, ray, options, results);
    sortNearestFirst(results);
    return results;
}

}  // namespace scene
