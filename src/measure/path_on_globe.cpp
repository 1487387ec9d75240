/*
 * Builds the scene nodes that draw a measured path on the globe. drawnPath fills in points along
 * the geodesics between the path's corners, and ribbonAlong turns those points into a strip of
 * triangles. PathOnGlobe puts under the planet's node that strip, one disc for each path point and
 * an optional mark disc. show and mark first remove the nodes they added before and request a
 * frame, so a later call replaces what is shown, and the destructor calls both with nothing to
 * take everything out. The ribbon material and the two disc geometries are made once and shared by
 * every node built from them.
 */
#include "measure/path_on_globe.h"

#include <algorithm>
#include <cmath>

#include "catalogue/globe_convention.h"
#include "geometry/uq3d_scene_util.h"
#include "platform/scene/constraint.h"
#include "platform/scene/geometry.h"
#include "platform/scene/material.h"
#include "platform/scene/scene.h"
#include "platform/scene/vector_math.h"

namespace measure {
namespace {

// Constant lighting keeps the colour the same under any light, and double-siding shows the flat
// shapes whichever way they face.
std::shared_ptr<scene::Material> flatMaterial(scene::Color color)
{
    auto material = std::make_shared<scene::Material>();
    material->diffuse.setColor(color);
    material->lightingModel = scene::LightingModel::constant;
    material->doubleSided = true;
    return material;
}

// Every vertex gets a zero texture coordinate, and primitiveCount is indices.size() / 3, so the
// indices must come in triples.
std::shared_ptr<scene::Geometry> geometryOf(std::vector<scene::Vector3> positions, std::vector<scene::Vector3> normals,
                                            std::vector<std::uint16_t> indices,
                                            const std::shared_ptr<scene::Material>& material)
{
    std::vector<scene::Point> texcoords(positions.size());
    std::vector<scene::GeometrySource> sources;
    sources.push_back({scene::SourceSemantic::vertex, std::move(positions), {}});
    sources.push_back({scene::SourceSemantic::normal, std::move(normals), {}});
    sources.push_back({scene::SourceSemantic::texcoord, {}, std::move(texcoords)});
    scene::GeometryElement element;
    element.primitiveCount = indices.size() / 3;
    element.indices = std::move(indices);
    auto geometry = std::make_shared<scene::Geometry>(std::move(sources), std::move(element));
    geometry->materials = {material};
    return geometry;
}

// A unit disc in the XY plane facing +Z, turned to the viewer by a billboard constraint.
std::shared_ptr<scene::Geometry> discGeometry(const std::shared_ptr<scene::Material>& material)
{
    // Vertex 0 is the centre and vertices 1 to 20 lie on the rim; each triangle fans out from the
    // centre, and the modulo joins the last rim vertex back to vertex 1.
    constexpr int sides = 20;
    std::vector<scene::Vector3> positions{{0, 0, 0}};
    std::vector<std::uint16_t> indices;
    for (int i = 0; i < sides; ++i) {
        const double angle = 2 * M_PI * i / sides;
        positions.push_back({float(std::cos(angle)), float(std::sin(angle)), 0});
        indices.insert(indices.end(), {0, std::uint16_t(1 + i), std::uint16_t(1 + (i + 1) % sides)});
    }
    std::vector<scene::Vector3> normals(positions.size(), scene::Vector3{0, 0, 1});
    return geometryOf(std::move(positions), std::move(normals), std::move(indices), material);
}

// The disc sits at PATH_POINT_RADIUS, above the ribbon, and is scaled evenly so that its radius is
// `radius` scene units.
scene::NodePtr discNode(const std::shared_ptr<scene::Geometry>& geometry, const SurfacePoint& at, float radius)
{
    auto node = std::make_shared<scene::Node>(geometry);
    node->castsShadow = false;
    node->setPosition(globePosition(at, PATH_POINT_RADIUS));
    node->setScale({radius, radius, radius});
    node->constraints = {std::make_shared<scene::BillboardConstraint>(scene::BillboardAxis::all)};
    return node;
}

}  // namespace

std::vector<SurfacePoint> drawnPath(std::span<const SurfacePoint> points, bool closed, double stepKm,
                                    std::size_t maximumCount)
{
    // The points are copied so that the closing corner can be appended without touching the
    // caller's span.
    std::vector<SurfacePoint> corners(points.begin(), points.end());
    for (const SurfacePoint& point : corners) {
        if (!isValidPoint(point)) throw std::invalid_argument("A point of the path is not on the planet.");
    }
    // Only three points or more close the path; a closed pair stays an open line, as in
    // walksAlong.
    if (closed && corners.size() >= 3) corners.push_back(corners.front());
    // With zero or one corner there is no segment to walk, so the corners are returned as they
    // are.
    if (corners.size() < 2) return corners;

    std::vector<GeodesicWalk> walks;
    walks.reserve(corners.size() - 1);
    double totalKm = 0;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        walks.emplace_back(corners[i], corners[i + 1]);
        totalKm += walks.back().lengthKm();
    }
    // Every corner, and between them as many steps as the budget leaves.
    const std::size_t budget = std::max(maximumCount, 2 * walks.size()) - corners.size();
    // The step grows past stepKm when the budget would be exceeded: 10 000 km over a budget of 100
    // gives 100 km steps even with stepKm 29.6. The floor of 1 avoids a division by zero.
    const double step = std::max(stepKm, totalKm / double(std::max<std::size_t>(budget, 1)));
    std::vector<SurfacePoint> line;
    line.push_back(corners.front());
    for (std::size_t i = 0; i < walks.size(); ++i) {
        const double length = walks[i].lengthKm();
        // A 100 km segment at 29.6 km steps gets ceil(3.38) = 4 steps, so inner points at 25, 50
        // and 75 km; a segment of no length gets only its end corner.
        const auto steps = std::size_t(std::ceil(length / step));
        for (std::size_t k = 1; k < steps; ++k) line.push_back(walks[i].at(length * double(k) / double(steps)));
        // The exact corner is pushed instead of a walked position, so every corner is in the line
        // unchanged.
        line.push_back(corners[i + 1]);
    }
    return line;
}

scene::Vector3 globePosition(const SurfacePoint& point, float radius)
{
    // The point is converted to the globe's own longitude and latitude convention first, so the
    // path lands where the landmark dots do.
    return UQ3DSceneUtil::vectorFromTheta(globeLongitudeFromEast(point.eastLongitude),
                                          globeLatitudeFromNorth(point.latitude), radius);
}

RibbonMesh ribbonAlong(std::span<const SurfacePoint> line, float radius, float halfWidth)
{
    RibbonMesh mesh;
    // Each line point becomes two vertices, so only the first half-limit of points is used and any
    // further points are dropped.
    const std::size_t count = std::min(line.size(), PATH_RIBBON_MAXIMUM_VERTICES / 2);
    if (count < 2) return mesh;
    std::vector<scene::Vector3> up(count);
    // These unit vectors from the centre serve as the local vertical and, scaled by radius, as the
    // centre line.
    for (std::size_t i = 0; i < count; ++i) up[i] = scene::normalize(globePosition(line[i], 1));
    mesh.positions.reserve(2 * count);
    mesh.normals.reserve(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        // Across the line at this point: the direction of travel (from the previous point to the
        // next) turned a right angle about the local vertical.
        const scene::Vector3 along = up[std::min(i + 1, count - 1)] - up[i == 0 ? 0 : i - 1];
        scene::Vector3 across = scene::normalize(scene::cross(up[i], along));
        // If the first cross product gives no direction, as when two consecutive points are equal,
        // a direction across the world Y axis is used instead.
        if (scene::length(across) == 0) across = scene::normalize(scene::cross(up[i], {0, 1, 0}));
        const scene::Vector3 centre = up[i] * radius;
        mesh.positions.push_back(centre + across * halfWidth);
        // Vertex 2i lies on one side and 2i+1 on the other.
        mesh.positions.push_back(centre - across * halfWidth);
        mesh.normals.push_back(up[i]);
        mesh.normals.push_back(up[i]);
    }
    mesh.indices.reserve(6 * (count - 1));
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const auto a = std::uint16_t(2 * i), b = std::uint16_t(2 * i + 1), c = std::uint16_t(2 * i + 2),
                   d = std::uint16_t(2 * i + 3);
        // The quad between pairs i and i+1 is split into (2i, 2i+1, 2i+2) and (2i+1, 2i+3, 2i+2);
        // the vertex cap keeps every index within 16 bits.
        mesh.indices.insert(mesh.indices.end(), {a, b, c, b, d, c});
    }
    return mesh;
}

PathOnGlobe::PathOnGlobe(scene::Scene& scene, scene::NodePtr parent)
    : scene_(scene),
      parent_(std::move(parent)),
      ribbonMaterial_(flatMaterial({1.0f, 0.80f, 0.10f, 1})),
      pointDisc_(discGeometry(flatMaterial({1, 1, 1, 1}))),
      markDisc_(discGeometry(flatMaterial({0.95f, 0.25f, 0.15f, 1})))
{
}

PathOnGlobe::~PathOnGlobe()
{
    // Calling show and mark with nothing removes every node from the parent, which outlives this
    // object.
    show({}, false, 0, 0);
    mark(std::nullopt, 0);
}

void PathOnGlobe::show(std::span<const SurfacePoint> points, bool closed, float halfWidth, float pointRadius)
{
    if (ribbon_) ribbon_->removeFromParentNode();
    ribbon_.reset();
    for (const scene::NodePtr& node : discs_) node->removeFromParentNode();
    discs_.clear();
    // A frame is requested even when nothing new is added, so that clearing shows at once.
    scene_.requestFrame();
    if (!parent_ || points.empty()) return;

    const std::vector<SurfacePoint> line =
        drawnPath(points, closed, PATH_DRAWING_STEP_KM, PATH_RIBBON_MAXIMUM_VERTICES / 2);
    RibbonMesh mesh = ribbonAlong(line, PATH_RIBBON_RADIUS, halfWidth);
    // A single point gives no triangles and so no ribbon node, but its disc is still added below.
    if (!mesh.indices.empty()) {
        ribbon_ = std::make_shared<scene::Node>(
            geometryOf(std::move(mesh.positions), std::move(mesh.normals), std::move(mesh.indices), ribbonMaterial_));
        ribbon_->name = "measuredPath";
        ribbon_->castsShadow = false;
        parent_->addChildNode(ribbon_);
    }
    // Discs go on the caller's points, not on the filled-in line, so the repeated closing point
    // gets no second disc.
    for (const SurfacePoint& point : points) {
        discs_.push_back(discNode(pointDisc_, point, pointRadius));
        discs_.back()->name = "measuredPoint";
        parent_->addChildNode(discs_.back());
    }
}

void PathOnGlobe::mark(std::optional<SurfacePoint> place, float radius)
{
    if (mark_) mark_->removeFromParentNode();
    mark_.reset();
    scene_.requestFrame();
    if (!parent_ || !place) return;
    mark_ = discNode(markDisc_, *place, radius);
    mark_->name = "profileMark";
    parent_->addChildNode(mark_);
}

}  // namespace measure
