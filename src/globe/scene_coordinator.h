#pragma once
// The per-window controller of the globe. It owns the window's MarsScene and the camera state,
// holds the selection (landmark, category, map, labels switch), is the renderer's per-frame
// delegate, and keeps a handle on the last renderer for hit tests.
//
// Observation: every stored property has a change signal, emitted on every assignment, also
// when the value is unchanged. The camera records are not observable: their fields change every
// frame. lastRendererChanged is emitted on the drawing thread; connect across threads with a
// queued connection.
//
// Threads: the frame step (updateAtTime) runs on the drawing thread; everything else on the
// main thread. The camera records, the drag state and gamePadPressed are shared between the two
// and guarded by one lock; read them through the snapshot accessors. The scene graph is edited
// on the main thread; the frame step changes it (the camera's position, the selected dot's look
// at the end of a turn) only while a SceneView holds the main thread, so the scene's operations
// take no lock. The camera operations below ask the scene for a frame (Scene::requestFrame):
// their effect shows only through the frame step, and a view draws only when asked or when
// the scene changes.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The scene headers come before Qt's: Qt's `emit` keyword macro would otherwise rewrite them.
#include "catalogue/location_parser.h"
#include "catalogue/mars_records.h"
#include "globe/camera_orbit.h"
#include "globe/mars_scene.h"
#include "globe/scene_camera_parameters.h"
#include "globe/scene_target_rotation_parameters.h"
#include "globe/surface_pick.h"
#include "globe/touch_location_data.h"
#include "platform/foundation/uuid.h"
#include "platform/scene/renderer.h"

#include <QObject>

class MarsDataManager;

namespace globe {

class SceneCoordinator : public QObject, public scene::RendererDelegate {
    Q_OBJECT
public:
    // Builds the scene with the first category's dots, labels off, the camera at orbit 30,
    // theta 30, phi 15.
    explicit SceneCoordinator(QObject* parent = nullptr);
    explicit SceneCoordinator(MarsDataManager& catalogue, QObject* parent = nullptr);
    // Closes the catalogue's database handle; the catalogue reopens it on its next use.
    ~SceneCoordinator() override;

    // --- The frame step ---

    // Copies the display options into the renderer, keeps its handle for hit tests and, while
    // rendering is enabled, moves the camera one step (updateCamera).
    void updateAtTime(scene::Renderer& renderer, double time) override;

    // --- Camera (see camera_orbit.h for the motion) ---

    // One frame: a step of the running turn, or the free orbit with damping.
    void updateCamera();
    // A drag sample in view points; continuing false starts a drag.
    void trackTouch(bool continuing, double x, double y);
    void zoomIn();              // one unit closer, not nearer than cameraMinZ
    void zoomOut();             // one unit farther, not beyond cameraMaxZ
    void zoomBy(float delta);   // orbit + delta, limited the same way
    // Plans a turn to above the dot at `position` (root space) for landmark `index`.
    void startTargetRotation(long index, float x, float y, float z);

    // Plans the same turn to above a surface position (globe coordinates, no landmark); the
    // selection stays as it is.
    void turnToPosition(const GlobeCoordinates& position);

    SceneCameraParameters cameraParameters() const;           // a snapshot
    SceneTargetRotationParameters target() const;             // a snapshot
    TouchLocationData previousTouchLocation() const;          // a snapshot
    // Changes the camera record under the lock (the double tap resets the orbit this way).
    void editCameraParameters(const std::function<void(SceneCameraParameters&)>& edit);

    bool gamePadPressed() const;
    void setGamePadPressed(bool pressed);  // true while a drag or pinch holds the globe
    int touchIteration() const;

    const CameraLimits& limits() const { return limits_; }
    float phiMax() const { return limits_.phiMax; }
    float phiMin() const { return limits_.phiMin; }
    float cameraMinZ() const { return limits_.cameraMinZ; }
    float cameraDefaultZ() const { return limits_.cameraDefaultZ; }
    float cameraMaxZ() const { return limits_.cameraMaxZ; }

    // --- Selection ---

    // Records the list's selection and turns the globe to its dot when the shown category has
    // one; a landmark of another category is selected without a turn.
    void selectLandmark(const MarsLandmark& landmark);
    // A pick by landmark number (−1: none): keeps it when the shown category has that landmark,
    // −1 otherwise, and inverts selectedLandmarkFlag either way.
    void selectLandmarkIndex(long index);
    // The landmark whose dot is under the view point (origin top left), or −1 (no renderer yet,
    // nothing hit, or the nearest thing hit is not a dot).
    long landmarkIndexAt(double x, double y) const;
    // The surface point under the view point (origin top left) in globe coordinates, as of the
    // last drawn frame; none over empty space or before the first frame.
    std::optional<GlobeCoordinates> surfacePositionAt(double x, double y) const;
    bool hasSelectedLandmark() const;
    // Fields of the selected landmark; empty without a selection or when the field is absent.
    std::string selectedFeature() const;
    std::string selectedType() const;
    std::string selectedLocation() const;
    std::string selectedLongDescription() const;

    // --- Rover landing sites ---

    // Shows the catalogue's rover sites (read afresh) as markers in `accent`, or removes them.
    void setShowsRoverSites(bool on, scene::Color accent);
    bool showsRoverSites() const { return showsRoverSites_; }
    const std::vector<RoverSite>& roverSites() const { return roverSites_; }  // those shown
    // The position in roverSites() of the marker under the view point, or −1 (nothing hit, or the
    // nearest thing hit is not a marker).
    long roverSiteAt(double x, double y) const;
    // Selects the site at that position of roverSites() (−1 or another position: none).
    void selectRoverSite(long position);
    const std::optional<RoverSite>& selectedRoverSite() const { return selectedRoverSite_; }

    // --- The surface under the pointer ---

    // The planet's point under the view point as the last frame showed it; none over space or
    // before the first frame.
    std::optional<SurfacePoint> surfacePointAt(double x, double y) const;

    // --- Stored properties ---

    const platform::Uuid& id() const { return id_; }
    const std::shared_ptr<MarsScene>& scene() const { return scene_; }

    int selectedMap() const { return selectedMap_; }
    void setSelectedMap(int map);

    // The renderer of the last frame step, as a handle; null before the first frame and once that
    // renderer is destroyed (the handle empties by itself: nothing to release).
    std::shared_ptr<const scene::RendererHandle> lastRenderer() const;
    // Nodes under a view point in the frame the last renderer evaluated last, nearest first; none
    // without a renderer.
    std::vector<scene::HitTestResult> hitTestLastFrame(double x, double y) const;

    bool renderingEnabled() const { return renderingEnabled_.load(); }
    void setRenderingEnabled(bool enabled);

    bool showsStatistics() const { return showsStatistics_.load(); }
    void setShowsStatistics(bool shows);
    unsigned debugOptions() const { return debugOptions_.load(); }
    void setDebugOptions(unsigned options);

    const std::optional<MarsLandmark>& selectedLandmark() const { return selectedLandmark_; }
    long selectedLandmarkIndex() const { return selectedLandmarkIndex_; }
    bool selectedLandmarkFlag() const { return selectedLandmarkFlag_; }
    const std::optional<std::string>& selectedCategoryName() const { return selectedCategoryName_; }
    const std::vector<MarsCategory>& categories() const { return categories_; }

    // The labels switch: assigning shows or removes the label bands.
    bool sceneSelectedTag() const { return sceneSelectedTag_; }
    void setSceneSelectedTag(bool on);

    // The shown category, a position of categories(): assigning rebuilds its dots (also for the
    // same value). A position outside the list is stored but changes nothing else.
    int categorySelection() const { return categorySelection_; }
    void setCategorySelection(int position);

Q_SIGNALS:
    void selectedMapChanged(int map);
    void gamePadPressedChanged(bool pressed);
    void touchIterationChanged(int iteration);
    void lastRendererChanged();
    void renderingEnabledChanged(bool enabled);
    void showsStatisticsChanged(bool shows);
    void debugOptionsChanged(unsigned options);
    void selectedLandmarkChanged();
    void selectedLandmarkIndexChanged(long index);
    void selectedLandmarkFlagChanged(bool flag);
    void selectedCategoryNameChanged();
    void categoriesChanged();
    void sceneSelectedTagChanged(bool on);
    void categorySelectionChanged(int position);
    void showsRoverSitesChanged(bool shows);
    void selectedRoverSiteChanged();

private:
    std::string selectedText(const OptionalText& (MarsLandmark::*field)() const) const;

    MarsDataManager& catalogue_;
    const platform::Uuid id_ = platform::Uuid::random();
    std::shared_ptr<MarsScene> scene_;
    int selectedMap_ = 0;

    // Shared with the drawing thread; guarded by cameraMutex_.
    mutable std::mutex cameraMutex_;
    SceneCameraParameters cameraParameters_;
    SceneTargetRotationParameters target_;
    bool gamePadPressed_ = false;
    TouchLocationData previousTouchLocation_;
    int touchIteration_ = 0;
    std::optional<long> selectedLandmarkMark_;  // the selected landmark's _index, for the turn's end

    const CameraLimits limits_;
    mutable std::mutex lastRendererMutex_;
    std::shared_ptr<const scene::RendererHandle> lastRenderer_;  // guarded by lastRendererMutex_
    std::atomic<bool> renderingEnabled_{false};
    std::atomic<bool> showsStatistics_{false};
    std::atomic<unsigned> debugOptions_{scene::debugNone};
    std::optional<MarsLandmark> selectedLandmark_;
    long selectedLandmarkIndex_ = -1;
    bool selectedLandmarkFlag_ = false;
    std::optional<std::string> selectedCategoryName_;
    std::vector<MarsCategory> categories_;
    bool sceneSelectedTag_ = false;
    int categorySelection_ = 0;
    bool showsRoverSites_ = false;
    std::vector<RoverSite> roverSites_;
    std::optional<RoverSite> selectedRoverSite_;
};

}  // namespace globe
