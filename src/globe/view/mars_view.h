#pragma once
// MarsView: the on-screen globe. It shows the coordinator's MarsScene through the scene's camera
// node, with the coordinator as the renderer's frame delegate, and turns the user's input into
// calls on the coordinator and the scene:
//   drag (left button or one finger, from 10 points)  turns the globe, with inertia on release;
//   pinch (touchpad or touchscreen)                   zooms, (last scale − new scale) × 8.2;
//   click                                             selects the landmark whose dot is under
//                                                     it (after the double-click interval);
//   double click                                      returns to the default distance (32);
//   hover                                             highlights the dot under the pointer and
//                                                     names it in the bottom label and on a tag
//                                                     beside the pointer; over a rover
//                                                     site's marker it shows the rover's sol and
//                                                     local time there instead;
//   click on a rover site's marker                    selects the site (selectRoverSite).
// Every pointer move also reports the planet's point under the pointer (pointerOverSurface), or
// that there is none (pointerOffSurface: over space, or the pointer left).
// Desktop additions: the mouse wheel zooms (one notch = one orbit unit, touchpads in proportion);
// with the keyboard focus, the arrow keys turn the globe, + and − zoom, Home returns to the
// default distance.
//
// Over the globe: a colour-scale legend at the bottom left for the maps that have one, and along
// the bottom edge the name of the dot under the pointer (on a translucent black bar while there
// is a name). While the window is not in the active scene phase only the "empty" placeholder
// picture shows, no frames are drawn, the scene is paused and the coordinator's rendering is off.
// On appearing the view writes "MarsView on appear, phase: <phase>" to the standard output.
// When the keyboard (Tab) brings the focus to the globe, a ring in the accent colour says so.
// A right-click opens the globe's menu: "Copy Coordinates" (the surface point under the pointer
// in the catalogue's position format; disabled over empty space), "Copy Landmark Name" (only
// over a dot), "Go to Position…" and "Export Image…" (the last two are asked of the window).
// A pointer tool (setPointerTool) takes clicks, double clicks, the drags it wants and keys while
// it is set; clicks then come at once and select nothing.
// At the bottom left, right of the legend, a scale bar: the longest round distance that fits
// 120 points at the scale of the view's centre, updated with every frame that changes it.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "platform/ui/scene_phase.h"

namespace scene {
class SceneView;
}
namespace platform::ui {
class GestureInput;
}

namespace globe {

class GlobePointerTool;
class SceneCoordinator;

class MarsView final : public QWidget {
    Q_OBJECT
public:
    explicit MarsView(SceneCoordinator& coordinator, QWidget* parent = nullptr);
    ~MarsView() override;

    // The legend image per map position; "" means none.
    static constexpr std::array<std::string_view, 5> legends{"mola_v", "", "air_free_v", "bouguer_v", "crustal_v"};
    // The legend for `selectedMap`: for 0, 2, 3 and 4 its name, otherwise none.
    static std::optional<std::string> legendImage(int selectedMap);

    static constexpr int legendWidth = 60;        // points
    static constexpr int legendHeight = 200;      // points
    static constexpr int legendLift = 5;          // points the legend is moved up
    static constexpr int bottomLabelHeight = 25;  // points
    static constexpr float pinchZoomFactor = 8.2f;
    static constexpr float keyTurnDegrees = 10;   // per arrow press at orbit 40, less when closer
    static constexpr int scaleBarMaximumWidth = 120;  // points

    // --- The view's state ---
    float magnification() const { return magnification_; }  // −1 while no pinch is in progress
    bool isDragging() const { return isDragging_; }
    bool overScene() const { return overScene_; }
    QPointF hoverLocation() const { return hoverLocation_; }
    bool isHovering() const { return isHovering_; }
    const QString& bottomLabelString() const { return bottomLabelString_; }
    // The tag beside the pointer: the hovered dot's name (or rover site's line), empty and
    // hidden when the pointer is over no dot, has left the globe, is dragging, or the window
    // has lost the activation (a dialog opened). Its geometry in the view's points.
    QString hoverTagText() const;
    QRect hoverTagGeometry() const;
    bool isActivePhase() const { return isActivePhase_; }
    bool showsFocusRing() const;
    // The legend shown now; none for maps without one.
    std::optional<std::string> shownLegend() const;
    // The scale bar's text ("500 km") and geometry in the view's points; empty while none shows.
    QString scaleBarText() const;
    QRect scaleBarGeometry() const;

    // The tool that takes the pointer and keys (null: the globe's own gestures). Not owned; the
    // caller clears it before the tool goes.
    void setPointerTool(GlobePointerTool* tool);
    GlobePointerTool* pointerTool() const { return tool_; }

    SceneCoordinator& coordinator() const { return coordinator_; }
    scene::SceneView& sceneView() const { return *sceneView_; }
    platform::ui::ScenePhaseMonitor& scenePhaseMonitor() const { return *phase_; }
    platform::ui::GestureInput& gestureInput() const { return *gestures_; }

    // --- What the recognised gestures do (view points) ---
    void dragChanged(QPointF location);
    void dragEnded();
    void magnificationChanged(double scale);
    void magnificationEnded();
    void tap(QPointF location);
    void doubleTap();
    void hoverChanged(bool inside);
    void hoverActive(QPointF location);
    void hoverEnded();

Q_SIGNALS:
    void bottomLabelStringChanged(const QString& text);
    void pointerOverSurface(double latitudeDeg, double eastLongitudeDeg);
    void pointerOffSurface();
    void activePhaseChanged(bool active);
    // The globe menu's window commands.
    void goToPositionRequested();
    void exportImageRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The landmark under a view point: the coordinator's pick, except that the highlighted dot
    // keeps the pointer while it is under it (see the implementation).
    long landmarkIndexAt(QPointF location) const;
    void scenePhaseChanged(platform::ui::ScenePhase phase);
    void setBottomLabelString(const QString& text);
    void reportSurfaceAt(QPointF location);
    void layoutLayers();
    void updateLegend();
    void turnBy(float thetaDegrees, float phiDegrees);
    void clearHoverTag();
    void updateScaleBar();

    SceneCoordinator& coordinator_;
    scene::SceneView* sceneView_;
    QWidget* legend_;
    QWidget* bottomLabel_;
    QWidget* focusRing_;  // shown while the keyboard brought the focus here
    QWidget* hoverTag_;   // the hovered name beside the pointer
    QWidget* scaleBar_;
    GlobePointerTool* tool_ = nullptr;
    bool toolDragging_ = false;  // the tool took the drag in progress
    QPointer<QWidget> watchedWindow_;  // its window, for dialogs that block it
    platform::ui::ScenePhaseMonitor* phase_;
    platform::ui::GestureInput* gestures_;
    QImage placeholder_;

    float magnification_ = -1;
    bool isDragging_ = false;
    bool overScene_ = false;
    QPointF hoverLocation_;
    bool isHovering_ = false;
    QString bottomLabelString_;
    bool isActivePhase_ = false;
};

}  // namespace globe
