/*
 * Connects a Qt-facing object to the MarsScene it builds from the catalogue. It steps the camera
 * on each frame, answers hit tests through the last renderer's handle, and keeps the selection and
 * display options. Camera state (parameters, target, touch, gamepad, pending mark) is read and
 * written under cameraMutex_, while the flags the frame step reads are atomics. Setters store the
 * value, emit the change signal, then update the scene. Changes that only show through the frame
 * step also request a frame.
 */
#include "globe/scene_coordinator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "catalogue/globe_convention.h"
#include "catalogue/mars_data_manager.h"
#include "geometry/uq3d_scene_util.h"
#include "platform/scene/hit_test.h"

namespace globe {

SceneCoordinator::SceneCoordinator(QObject* parent) : SceneCoordinator(MarsDataManager::shared(), parent) {}

SceneCoordinator::SceneCoordinator(MarsDataManager& catalogue, QObject* parent)
    : QObject(parent), catalogue_(catalogue)
{
    // Cached so setCategorySelection can range-check positions and read names.
    categories_ = catalogue_.fetchCategories(MarsDataManager::categoriesStatement);

    // The globe starts with the dots of category position 0.
    const std::vector<MarsLandmark> landmarks = catalogue_.landmarksInCategory(0);
    auto scene = std::make_shared<MarsScene>(catalogue_);
    scene->showLandmarks(landmarks);

    // Set directly: the reactions to these two do not run while the coordinator is built.
    categorySelection_ = 0;
    sceneSelectedTag_ = false;

    // The first category's type names the initial selection.
    const std::vector<MarsCategory> first = catalogue_.fetchCategories(MarsDataManager::categoriesStatement);
    if (!first.empty()) {
        selectedCategoryName_ = first.front()._type;
    } else {
        std::fprintf(stderr, "SceneCoordinator: the catalogue has no categories; the globe shows no dots\n");
    }
    scene_ = std::move(scene);
}

SceneCoordinator::~SceneCoordinator()
{
    // Closes the catalogue's database if one is open.
    if (const std::shared_ptr<SQLiteDatabase> database = catalogue_.openedDatabase()) {
        database->close();
    }
}

// --- The frame step ---

void SceneCoordinator::updateAtTime(scene::Renderer& renderer, double /*time*/)
{
    // Atomic loads, so setters called elsewhere never race the frame step.
    renderer.showsStatistics = showsStatistics_.load();
    renderer.debugOptions = debugOptions_.load();
    {
        const std::lock_guard lock(lastRendererMutex_);
        // Kept for hit tests and surface queries made between frames.
        lastRenderer_ = renderer.handle();
    }
    Q_EMIT lastRendererChanged();
    // While disabled the camera is not stepped, so a turn freezes; setRenderingEnabled asks for a
    // frame to resume it.
    if (renderingEnabled_.load()) {
        updateCamera();
    }
}

std::shared_ptr<const scene::RendererHandle> SceneCoordinator::lastRenderer() const
{
    const std::lock_guard lock(lastRendererMutex_);
    // A handle whose renderer is gone gives nullptr, so hit tests return nothing.
    if (lastRenderer_ && lastRenderer_->expired()) return nullptr;
    return lastRenderer_;
}

std::vector<scene::HitTestResult> SceneCoordinator::hitTestLastFrame(double x, double y) const
{
    std::vector<scene::HitTestResult> results;
    if (const auto renderer = lastRenderer()) {
        renderer->use([&](const scene::Renderer& r) { results = r.hitTest(scene::Point{x, y}); });
    }
    return results;
}

// --- Camera ---

void SceneCoordinator::updateCamera()
{
    // Set under the lock but used after it is released, so markSelectedLandmark runs without
    // cameraMutex_ held.
    std::optional<long> mark;
    {
        const std::lock_guard lock(cameraMutex_);
        const scene::NodePtr& cameraNode = scene_->cameraNode;
        const CameraFrame frame =
            stepCamera(cameraParameters_, target_, gamePadPressed_, cameraNode->position(), limits_);
        if (frame.position) {
            cameraNode->setPosition(*frame.position);
        }
        if (frame.turnEnded) {
            mark = selectedLandmarkMark_;
        }
        // A planned turn runs a fixed number of steps, and some of them hardly move the camera
        // (or not at all: the node moves only when all three coordinates change). A view that
        // draws on demand would take such a step for a settled picture and stop before the turn
        // lands and marks its dot, so each step asks for the next until it has.
        if (target_.initialized) {
            scene_->requestFrame();
        }
    }
    if (mark) {
        scene_->markSelectedLandmark(*mark);
    }
}

void SceneCoordinator::trackTouch(bool continuing, double x, double y)
{
    int iteration = 0;
    bool assigned = false;  // a sample that is not ignored sets touchIteration
    {
        const std::lock_guard lock(cameraMutex_);
        // A new touch, or a continuing one that has a previous location; a continuing sample
        // without a start is ignored.
        assigned = !continuing || previousTouchLocation_.initialized;
        trackTouchSample(previousTouchLocation_, touchIteration_, cameraParameters_, continuing, x, y);
        iteration = touchIteration_;
    }
    if (assigned) {
        scene_->requestFrame();  // the velocities only show through the frame step
        Q_EMIT touchIterationChanged(iteration);
    }
}

void SceneCoordinator::zoomIn() { zoomBy(-1); }

void SceneCoordinator::zoomOut() { zoomBy(1); }

void SceneCoordinator::zoomBy(float delta)
{
    {
        const std::lock_guard lock(cameraMutex_);
        // limitOrbit keeps the distance within limits_; zoomIn moves one unit closer.
        cameraParameters_.orbit = limitOrbit(cameraParameters_.orbit + delta, limits_);
    }
    scene_->requestFrame();
}

void SceneCoordinator::startTargetRotation(long index, float x, float y, float z)
{
    {
        const std::lock_guard lock(cameraMutex_);
        planTargetRotation(target_, static_cast<int>(index), scene_->cameraNode->position(), {x, y, z}, limits_);
    }
    scene_->requestFrame();
}

void SceneCoordinator::turnToPosition(const GlobeCoordinates& position)
{
    if (!scene_->planetNode) return;
    // Where a dot at that position would sit, as the dots are placed.
    const scene::Vector3 local = UQ3DSceneUtil::vectorFromTheta(position.longitude, position.latitude,
                                                               scene_->planetGeometry + 0.1f);
    // Into world coordinates, as selectLandmark also passes to startTargetRotation.
    const scene::Vector3 world = scene_->planetNode->convertPosition(local, nullptr);
    startTargetRotation(-1, world.x, world.y, world.z);
}

SceneCameraParameters SceneCoordinator::cameraParameters() const
{
    const std::lock_guard lock(cameraMutex_);
    return cameraParameters_;
}

SceneTargetRotationParameters SceneCoordinator::target() const
{
    const std::lock_guard lock(cameraMutex_);
    return target_;
}

TouchLocationData SceneCoordinator::previousTouchLocation() const
{
    const std::lock_guard lock(cameraMutex_);
    return previousTouchLocation_;
}

void SceneCoordinator::editCameraParameters(const std::function<void(SceneCameraParameters&)>& edit)
{
    {
        const std::lock_guard lock(cameraMutex_);
        edit(cameraParameters_);
    }
    scene_->requestFrame();
}

bool SceneCoordinator::gamePadPressed() const
{
    const std::lock_guard lock(cameraMutex_);
    return gamePadPressed_;
}

void SceneCoordinator::setGamePadPressed(bool pressed)
{
    {
        const std::lock_guard lock(cameraMutex_);
        gamePadPressed_ = pressed;
    }
    Q_EMIT gamePadPressedChanged(pressed);
}

int SceneCoordinator::touchIteration() const
{
    const std::lock_guard lock(cameraMutex_);
    return touchIteration_;
}

// --- Selection ---

void SceneCoordinator::selectLandmark(const MarsLandmark& landmark)
{
    selectedLandmark_ = landmark;
    {
        const std::lock_guard lock(cameraMutex_);
        // Under cameraMutex_ because updateCamera reads it when a turn ends.
        selectedLandmarkMark_ = landmark._index();
    }
    Q_EMIT selectedLandmarkChanged();

    const long index = landmark._index();
    // A negative index or a dot not shown starts no turn, but the index is still stored and
    // signalled.
    if (index >= 0) {
        const auto& dots = scene_->dotsArr;
        const auto dot = std::find_if(dots.begin(), dots.end(), [index](const auto& d) { return d->index == index; });
        if (dot != dots.end()) {
            if (const scene::NodePtr parent = (*dot)->parentNode()) {
                const scene::Vector3 position = parent->convertPosition((*dot)->position(), nullptr);
                startTargetRotation(index, position.x, position.y, position.z);
            }
        }
    }
    selectedLandmarkIndex_ = index;
    Q_EMIT selectedLandmarkIndexChanged(index);
}

void SceneCoordinator::selectLandmarkIndex(long index)
{
    const std::vector<MarsLandmark> landmarks = catalogue_.landmarksInCategory(categorySelection_);
    const bool shown = std::any_of(landmarks.begin(), landmarks.end(),
                                   [index](const MarsLandmark& l) { return l._index() == index; });
    // Kept only if the landmark is in the current category, otherwise −1.
    selectedLandmarkIndex_ = shown ? index : -1;
    Q_EMIT selectedLandmarkIndexChanged(selectedLandmarkIndex_);
    // Toggled every call so listeners notice a repeat of the same index.
    selectedLandmarkFlag_ = !selectedLandmarkFlag_;
    Q_EMIT selectedLandmarkFlagChanged(selectedLandmarkFlag_);
}

long SceneCoordinator::landmarkIndexAt(double x, double y) const
{
    const std::vector<scene::HitTestResult> results = hitTestLastFrame(x, y);
    if (results.empty()) {
        return -1;
    }
    // Only the frontmost hit counts: a rover marker or the planet in front gives −1.
    if (const auto* dot = dynamic_cast<const LandmarkSCNNode*>(results.front().node.get())) {
        return dot->index;
    }
    return -1;
}

std::optional<GlobeCoordinates> SceneCoordinator::surfacePositionAt(double x, double y) const
{
    if (!scene_->planetNode) return std::nullopt;
    for (const scene::HitTestResult& hit : hitTestLastFrame(x, y)) {
        // The first hidden hit ends the search.
        if (hit.hidden) break;
        // A dot hides no surface: the planet lies just behind it. Anything else that is hit (the
        // sphere, the graticule, a label band) lies on the surface within a tenth of a unit.
        if (dynamic_cast<const LandmarkSCNNode*>(hit.node.get())) continue;
        const scene::Vector3 p = scene_->planetNode->convertPositionFrom(hit.worldCoordinates, nullptr);
        // A zero or NaN distance gives no position.
        const double r = std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z);
        if (!(r > 0)) return std::nullopt;
        // The inverse of vectorFromTheta: y = −r·sin(latitude), (x, z) = r·cos(latitude)·(sin, cos)(longitude).
        constexpr double degrees = 57.29577951308232;
        // Longitude 0 lies on +Z: p = (1, 0, 0) gives 90, and −90 wraps to 270.
        double longitude = std::atan2(double(p.x), double(p.z)) * degrees;
        if (longitude < 0) longitude += 360;
        // Clamping keeps asin's argument in range against rounding; globeLatitudeFromNorth turns
        // the angle into the globe's latitude.
        return GlobeCoordinates{globeLatitudeFromNorth(std::asin(std::clamp(p.y / r, -1.0, 1.0)) * degrees), longitude};
    }
    return std::nullopt;
}

bool SceneCoordinator::hasSelectedLandmark() const
{
    // A stored landmark whose index was later cleared to −1 is not selected.
    return selectedLandmark_.has_value() && selectedLandmarkIndex_ >= 0;
}

std::string SceneCoordinator::selectedText(const OptionalText& (MarsLandmark::*field)() const) const
{
    if (!selectedLandmark_) {
        return {};
    }
    // An absent field reads as an empty string.
    return ((*selectedLandmark_).*field)().value_or(std::string());
}

std::string SceneCoordinator::selectedFeature() const { return selectedText(&MarsLandmark::_feature); }
std::string SceneCoordinator::selectedType() const { return selectedText(&MarsLandmark::_type); }
std::string SceneCoordinator::selectedLocation() const { return selectedText(&MarsLandmark::_location); }
std::string SceneCoordinator::selectedLongDescription() const
{
    return selectedText(&MarsLandmark::_longDescription);
}

// --- Stored properties ---

void SceneCoordinator::setSelectedMap(int map)
{
    selectedMap_ = map;
    Q_EMIT selectedMapChanged(map);
}

void SceneCoordinator::setRenderingEnabled(bool enabled)
{
    renderingEnabled_.store(enabled);
    if (enabled) {
        scene_->requestFrame();  // a frozen turn or spin goes on
    }
    Q_EMIT renderingEnabledChanged(enabled);
}

void SceneCoordinator::setShowsStatistics(bool shows)
{
    showsStatistics_.store(shows);
    Q_EMIT showsStatisticsChanged(shows);
}

void SceneCoordinator::setDebugOptions(unsigned options)
{
    debugOptions_.store(options);
    Q_EMIT debugOptionsChanged(options);
}

void SceneCoordinator::setSceneSelectedTag(bool on)
{
    sceneSelectedTag_ = on;
    Q_EMIT sceneSelectedTagChanged(on);
    scene_->showLabels(on);
}

void SceneCoordinator::setCategorySelection(int position)
{
    categorySelection_ = position;
    Q_EMIT categorySelectionChanged(position);
    // An out-of-range position is still stored and signalled; only the name and the dots stay as
    // they were.
    if (position < 0 || static_cast<std::size_t>(position) >= categories_.size()) {
        std::fprintf(stderr, "SceneCoordinator: category position %d is not in the list of %zu; dots unchanged\n",
                     position, categories_.size());
        return;
    }
    selectedCategoryName_ = categories_[static_cast<std::size_t>(position)]._type;
    Q_EMIT selectedCategoryNameChanged();
    scene_->showLandmarks(catalogue_.landmarksInCategory(position));
}

// --- Rover landing sites ---

void SceneCoordinator::setShowsRoverSites(bool on, scene::Color accent)
{
    showsRoverSites_ = on;
    // Sites are fetched only while shown; turning off empties the list, so roverSiteAt returns −1.
    roverSites_ = on ? catalogue_.roverSites() : std::vector<RoverSite>{};
    scene_->showRoverSites(roverSites_, accent);
    // Hiding the sites also clears a selected site.
    if (!on && selectedRoverSite_) selectRoverSite(-1);
    Q_EMIT showsRoverSitesChanged(on);
}

long SceneCoordinator::roverSiteAt(double x, double y) const
{
    if (roverSites_.empty()) return -1;
    const std::vector<scene::HitTestResult> hits = hitTestLastFrame(x, y);
    if (hits.empty()) return -1;
    const auto* marker = dynamic_cast<const RoverSiteSCNNode*>(hits.front().node.get());
    // Checked against the current list, which may have changed since the last frame.
    if (!marker || marker->index < 0 || std::size_t(marker->index) >= roverSites_.size()) return -1;
    return marker->index;
}

void SceneCoordinator::selectRoverSite(long position)
{
    // Out of range clears the selection; the signal is emitted either way.
    if (position >= 0 && std::size_t(position) < roverSites_.size()) {
        selectedRoverSite_ = roverSites_[std::size_t(position)];
    } else {
        selectedRoverSite_.reset();
    }
    Q_EMIT selectedRoverSiteChanged();
}

// --- The surface under the pointer ---

std::optional<SurfacePoint> SceneCoordinator::surfacePointAt(double x, double y) const
{
    std::optional<SurfacePoint> point;
    if (const auto renderer = lastRenderer()) {
        // planetGeometry is passed as the planet radius for the surface lookup.
        renderer->use([&](const scene::Renderer& r) { point = globe::surfacePointAt(r, x, y, scene_->planetGeometry); });
    }
    return point;
}

}  // namespace globe
