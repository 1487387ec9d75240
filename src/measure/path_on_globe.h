#pragma once
// A measured path as the globe shows it: its geodesic segments walked in short steps so that the
// line hugs the planet (never a chord through it), laid as a flat ribbon just above the map and
// its graticule and below the landmark dots, with a disc on every point of the path and one
// more that marks a place along it (the profile's hovered sample).
//
// The generators are plain data; PathOnGlobe puts them into a scene under the planet's node, in
// the globe's placement (catalogue/globe_convention.h, the dots' vectorFromTheta). Scene units:
// the sphere of the map has radius 8.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "measure/mars_geodesic.h"
#include "platform/scene/math_types.h"
#include "platform/scene/node.h"

namespace scene {
class Geometry;
class Material;
class Scene;
}

namespace measure {

// Radii in scene units: the map's sphere is 8, its graticule 8.03, the dots 8.1.
inline constexpr float PATH_RIBBON_RADIUS = 8.045f;
inline constexpr float PATH_POINT_RADIUS = 8.06f;
// The longest step along a geodesic between two drawn points, km (half a degree of arc).
inline constexpr double PATH_DRAWING_STEP_KM = 29.6;
// A ribbon's most vertices (16-bit indices), whatever the length of the path.
inline constexpr std::size_t PATH_RIBBON_MAXIMUM_VERTICES = 65'000;

// The points of the path through `points` (back to the first with `closed`, three points or
// more) along its geodesics, at most `stepKm` apart and every point of the path among them;
// the first repeated at the end of a closed path. Fewer, farther apart, when the path would
// need more than `maximumCount` (≥ 2 per segment). Throws as measurePath does.
std::vector<SurfacePoint> drawnPath(std::span<const SurfacePoint> points, bool closed, double stepKm,
                                    std::size_t maximumCount);

// The position of a surface point on the globe's sphere of `radius`, as the dots are placed.
scene::Vector3 globePosition(const SurfacePoint& point, float radius);

struct RibbonMesh {
    std::vector<scene::Vector3> positions;  // two a line point, left and right
    std::vector<scene::Vector3> normals;    // outward from the centre
    std::vector<std::uint16_t> indices;     // two triangles between consecutive point pairs
};

// A ribbon `halfWidth` scene units either side of the line through `line` on the sphere of
// `radius`; no triangles for fewer than two points. Line points beyond the vertex limit are left
// out.
RibbonMesh ribbonAlong(std::span<const SurfacePoint> line, float radius, float halfWidth);

// The path's nodes in a scene, removed again when it goes.
class PathOnGlobe {
public:
    // Under `parent` (the planet's node) of `scene`; both must outlive this object.
    PathOnGlobe(scene::Scene& scene, scene::NodePtr parent);
    ~PathOnGlobe();
    PathOnGlobe(const PathOnGlobe&) = delete;
    PathOnGlobe& operator=(const PathOnGlobe&) = delete;

    // Shows the path (none: nothing), its ribbon `halfWidth` scene units wide either side and
    // its point discs `pointRadius` across.
    void show(std::span<const SurfacePoint> points, bool closed, float halfWidth, float pointRadius);
    // A mark at a place along the path; none removes it.
    void mark(std::optional<SurfacePoint> place, float radius);

    const scene::NodePtr& ribbon() const { return ribbon_; }
    const std::vector<scene::NodePtr>& pointDiscs() const { return discs_; }
    const scene::NodePtr& markDisc() const { return mark_; }

private:
    scene::Scene& scene_;
    scene::NodePtr parent_;
    scene::NodePtr ribbon_;
    std::vector<scene::NodePtr> discs_;
    scene::NodePtr mark_;
    std::shared_ptr<scene::Material> ribbonMaterial_;
    std::shared_ptr<scene::Geometry> pointDisc_, markDisc_;
};

}  // namespace measure
