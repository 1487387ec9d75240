/*
 * Lets the pointer build, edit and inspect a measured path on the Mars view. Clicks, drags, keys
 * and hovers arrive through the view's pointer-tool hooks once setActive registers this object.
 * Every change to the point list goes through remeasure, which recomputes the measurement and the
 * profile, redraws through PathOnGlobe and emits pathChanged. Hit tests project path points or
 * profile samples through the last renderer and skip those on the far side. Ribbon and disc sizes
 * come from scene units per screen point and are redrawn when zooming moves that scale by more
 * than a tenth.
 */
#include "measure/view/measure_tool.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

#include "globe/landmark_scn_node.h"
#include "globe/mars_scene.h"
#include "globe/scene_coordinator.h"
#include "globe/surface_pick.h"
#include "globe/surface_readout.h"
#include "globe/view/mars_view.h"
#include "measure/path_on_globe.h"
#include "platform/scene/renderer.h"
#include "platform/scene/vector_math.h"

namespace measure {
namespace {

SurfacePoint fromPick(const globe::SurfacePoint& point) { return {point.latitudeDeg, point.eastLongitudeDeg}; }

// The distance from p to the segment ab, and how far along it (0 … 1) the nearest place lies.
std::pair<double, double> distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double lengthSquared = QPointF::dotProduct(ab, ab);
    // t projects p onto ab, clamped to the segment: a=(0,0), b=(10,0) and p=(4,3) give t 0.4 and
    // distance 3. A segment of no length measures to a.
    const double t = lengthSquared > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / lengthSquared, 0.0, 1.0) : 0.0;
    return {QLineF(p, a + t * ab).length(), t};
}

}  // namespace

MeasureTool::MeasureTool(globe::MarsView& view, std::shared_ptr<const globe::SurfaceReadout> readout, QObject* parent)
    : QObject(parent), view_(view), readout_(std::move(readout))
{
    globe::MarsScene& scene = *view_.coordinator().scene();
    drawing_ = std::make_unique<PathOnGlobe>(scene, scene.planetNode);
    // Zooming changes how wide the ribbon must be in scene units to keep its width on screen.
    connect(&view_.coordinator(), &globe::SceneCoordinator::lastRendererChanged, this, [this] {
        if (!active_ || points_.empty()) return;
        const double scale = sceneUnitsPerPoint();
        if (std::abs(scale - drawnUnitsPerPoint_) > 0.1 * drawnUnitsPerPoint_) redraw();
    }, Qt::QueuedConnection);
}

MeasureTool::~MeasureTool()
{
    // The tool unregisters itself only if the view still holds it, so another tool is left in
    // place.
    if (view_.pointerTool() == this) view_.setPointerTool(nullptr);
}

void MeasureTool::setActive(bool active)
{
    // Setting the same state again does nothing and emits nothing.
    if (active == active_) return;
    active_ = active;
    view_.setPointerTool(active ? this : nullptr);
    if (!active) clear();
    Q_EMIT activeChanged(active);
}

// --- The path ---

void MeasureTool::addPoint(const SurfacePoint& point)
{
    if (!isValidPoint(point)) return;
    // A point added after closing starts a new path rather than extending the closed one.
    if (closed_) {
        points_.clear();
        closed_ = false;
    }
    points_.push_back(point);
    remeasure();
}

void MeasureTool::movePoint(std::size_t index, const SurfacePoint& point)
{
    if (index >= points_.size() || !isValidPoint(point)) return;
    points_[index] = point;
    remeasure();
}

void MeasureTool::removeLastPoint()
{
    // A first removal reopens a closed path, and only a further one drops a point.
    if (closed_) {
        closed_ = false;
    } else if (!points_.empty()) {
        points_.pop_back();
    } else {
        return;
    }
    remeasure();
}

void MeasureTool::closePath()
{
    if (closed_ || points_.size() < 3) return;
    closed_ = true;
    remeasure();
}

void MeasureTool::clear()
{
    // With nothing to clear, the tool skips remeasure and emits no pathChanged.
    if (points_.empty() && !closed_) return;
    points_.clear();
    closed_ = false;
    remeasure();
}

void MeasureTool::remeasure()
{
    // The marked place came from the old profile, so it is dropped before a new profile replaces
    // it.
    marked_.reset();
    drawing_->mark(std::nullopt, 0);
    measurement_ = measurePath(points_, closed_);
    // Without a readout the profile stays empty, but the geometric measurement is still made.
    profile_ = readout_ && !points_.empty() ? profileAlongPath(points_, closed_, *readout_) : PathProfile{};
    redraw();
    Q_EMIT pathChanged();
}

double MeasureTool::sceneUnitsPerPoint() const
{
    // The camera looks at the centre from `orbit` scene units; the surface before it is
    // orbit − 8 away, across the vertical field of view of 60°.
    const double orbit = view_.coordinator().cameraParameters().orbit;
    const double height = std::max(1, view_.height());
    // Example: orbit 20 minus planetGeometry 8 leaves 12 units, and 2 × 12 × tan 30° ≈ 13.86 over
    // a 700-point height gives about 0.0198. The 0.01 floor keeps the scale positive at or inside
    // the surface.
    return 2 * std::max(0.01, orbit - double(view_.coordinator().scene()->planetGeometry)) * std::tan(M_PI / 6) /
           height;
}

void MeasureTool::redraw()
{
    // The scale is remembered so the zoom handler can tell how far it has moved since this draw.
    drawnUnitsPerPoint_ = sceneUnitsPerPoint();
    drawing_->show(points_, closed_, float(drawnUnitsPerPoint_ * ribbonWidth / 2),
                   float(drawnUnitsPerPoint_ * pointDiameter / 2));
    // The mark's radius is pointDiameter × 0.6, which is 1.2 times a point disc's radius.
    if (marked_) drawing_->mark(marked_, float(drawnUnitsPerPoint_ * pointDiameter * 0.6));
}

void MeasureTool::markSample(std::optional<std::size_t> index)
{
    // An index that is missing or outside the current profile removes the mark.
    if (index && *index < profile_.samples.size()) {
        const ProfileSample& sample = profile_.samples[*index];
        marked_ = SurfacePoint{sample.latitude, sample.eastLongitude};
    } else {
        marked_.reset();
    }
    drawing_->mark(marked_, float(drawnUnitsPerPoint_ * pointDiameter * 0.6));
}

// --- Where things are on the screen ---

std::optional<SurfacePoint> MeasureTool::surfacePointAt(QPointF location) const
{
    const std::optional<globe::SurfacePoint> point = view_.coordinator().surfacePointAt(location.x(), location.y());
    if (!point) return std::nullopt;
    return fromPick(*point);
}

std::optional<QPointF> MeasureTool::viewPosition(const SurfacePoint& point) const
{
    globe::MarsScene& scene = *view_.coordinator().scene();
    const scene::Vector3 world = globePosition(point, scene.planetGeometry);
    // The far side of the globe: the camera is below the point's horizon.
    const scene::Vector3 toCamera = scene.cameraNode->position() - world;
    // The camera is at or below the plane tangent to the globe at this point, so the point is
    // hidden.
    if (scene::dot(toCamera, world) <= 0) return std::nullopt;
    const std::shared_ptr<const scene::RendererHandle> renderer = view_.coordinator().lastRenderer();
    // Before the first frame there is no renderer to project with, so no point is reported on
    // screen.
    if (!renderer) return std::nullopt;
    std::optional<QPointF> shown;
    renderer->use([&](const scene::Renderer& r) {
        const scene::Vector3 projected = r.projectPoint(world);
        shown = QPointF(projected.x, projected.y);
    });
    return shown;
}

std::optional<std::size_t> MeasureTool::pointAt(QPointF location) const
{
    std::optional<std::size_t> nearest;
    double best = pointReach;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const std::optional<QPointF> shown = viewPosition(points_[i]);
        if (!shown) continue;
        const double distance = QLineF(*shown, location).length();
        // The search starts at pointReach, so only points within that many screen points count;
        // with <= a later point at equal distance wins.
        if (distance <= best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

std::optional<double> MeasureTool::distanceAt(QPointF location) const
{
    const std::vector<ProfileSample>& samples = profile_.samples;
    std::optional<double> found;
    double best = pathReach;
    std::optional<QPointF> previous;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::optional<QPointF> shown = viewPosition({samples[i].latitude, samples[i].eastLongitude});
        // A hidden sample clears previous, so no screen segment spans the far side.
        if (shown && previous) {
            const auto [distance, t] = distanceToSegment(location, *previous, *shown);
            if (distance <= best) {
                best = distance;
                // The path distance is interpolated linearly between the two samples by t.
                found = samples[i - 1].distanceKm + t * (samples[i].distanceKm - samples[i - 1].distanceKm);
            }
        }
        previous = shown;
    }
    return found;
}

// --- The pointer ---

void MeasureTool::click(QPointF location)
{
    // A landmark's dot: the point goes to the landmark itself, right under its dot.
    globe::SceneCoordinator& coordinator = view_.coordinator();
    // A negative index means no landmark lies under the location.
    if (const long index = coordinator.landmarkIndexAt(location.x(), location.y()); index >= 0) {
        for (const auto& dot : coordinator.scene()->dotsArr) {
            if (dot->index != index) continue;
            const scene::Vector3 above = dot->position();
            // A ray from twice the dot's position toward the centre meets the surface straight
            // beneath the dot.
            if (const auto under = globe::surfacePointOnRay(above * 2, -above, coordinator.scene()->planetGeometry)) {
                addPoint(fromPick(*under));
                return;
            }
        }
    }
    // This falls back to the ordinary surface pick when no landmark is hit or its ray misses.
    if (const std::optional<SurfacePoint> point = surfacePointAt(location)) addPoint(*point);
}

void MeasureTool::doubleClick(QPointF) { closePath(); }

bool MeasureTool::beginDrag(QPointF pressLocation)
{
    dragged_ = pointAt(pressLocation);
    return dragged_.has_value();
}

void MeasureTool::dragTo(QPointF location)
{
    if (!dragged_) return;
    // A drag off the globe leaves the point where it was.
    if (const std::optional<SurfacePoint> point = surfacePointAt(location)) movePoint(*dragged_, *point);
}

void MeasureTool::dragEnded() { dragged_.reset(); }

void MeasureTool::hover(std::optional<QPointF> location)
{
    // With no location or no path, the tool reports no distance.
    Q_EMIT pathHovered(location && !points_.empty() ? distanceAt(*location) : std::nullopt);
}

bool MeasureTool::key(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys with any modifier are not handled here.
    if (modifiers != Qt::NoModifier) return false;
    switch (key) {
    case Qt::Key_Escape: setActive(false); return true;
    case Qt::Key_Backspace: removeLastPoint(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: closePath(); return true;
    default: return false;
    }
}

}  // namespace measure
