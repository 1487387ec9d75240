#pragma once
// A plain test window hosting DetailsSceneView the way the main window will: it owns the
// coordinator (on the shipped catalogue) and the three values the view is bound to, and it
// carries out the window's part of a pick on the globe (a changed selectedLandmarkFlag selects
// the listed landmark, and a selection is passed on to the coordinator on the next turn of the
// event loop).

#include <memory>
#include <optional>

#include <QWidget>

#include "catalogue/mars_records.h"
#include "globe/scene_coordinator.h"
#include "app/details_scene_view.h"
#include "globe/view/mars_view.h"
#include "platform/ui/observable_value.h"

namespace globe::testing {

class DetailsHost {
public:
    explicit DetailsHost(QSize size);
    ~DetailsHost();

    // Shows the window and waits until the globe draws frames at full size.
    void showAndSettle();

    // The landmark of the shown category with `index`.
    MarsLandmark landmark(long index) const;
    // Turns the camera to look straight at `landmark` from `orbit` and waits for the frames.
    void face(const MarsLandmark& landmark, float orbit);
    // Where the dot of landmark `index` is drawn, in MarsView's points; none when no dot has it.
    std::optional<QPointF> dotOnScreen(long index) const;
    // A point of MarsView where the planet, and no dot, is hit.
    std::optional<QPointF> barePlanetPoint() const;
    // Waits for `count` more frames; false on a timeout.
    bool waitFrames(int count);
    // Waits until the globe has drawn what it was asked to: the picture on screen, the
    // projection and the picks show the scene as it is (SceneView::isSettled). Frames come only
    // on changes, so a wait for a number of them can wait forever. False on a timeout.
    bool waitUntilDrawn();
    int frames() const { return frames_; }

    SceneCoordinator& coordinator() { return *coordinator_; }
    QWidget& window() { return *window_; }
    DetailsSceneView& details() { return *details_; }
    MarsView& marsView() const { return details_->marsView(); }

    platform::ui::ObservableValue<bool> inspectorOpened{false};
    platform::ui::ObservableValue<bool> inspectorSheetOpened{false};
    platform::ui::ObservableValue<std::optional<MarsLandmark>> selection;

private:
    std::unique_ptr<SceneCoordinator> coordinator_;
    std::unique_ptr<QWidget> window_;
    DetailsSceneView* details_ = nullptr;
    platform::ui::Subscription selectionSubscription_;
    int frames_ = 0;
};

}  // namespace globe::testing
