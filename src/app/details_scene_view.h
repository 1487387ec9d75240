#pragma once
// DetailsSceneView: the detail area of a main window. It frames the globe (MarsView) on black,
// places the landmark inspector beside it on large windows or in a popover over it (a sheet on
// small windows), titles the area and the window, and carries the bottom toolbar: labels on/off,
// zoom out, zoom in.
//
// Embedding it in a main window:
//
//   // The window's own state, owned by the window for its life:
//   platform::ui::ObservableValue<bool> inspectorOpened{false};
//   platform::ui::ObservableValue<bool> inspectorSheetOpened{false};
//   platform::ui::ObservableValue<std::optional<MarsLandmark>> selection;
//   globe::SceneCoordinator coordinator;
//
//   auto* details = new globe::DetailsSceneView(coordinator, inspectorOpened.binding(),
//                                               inspectorSheetOpened.binding(), selection.binding());
//   splitter->addWidget(details);                     // the detail column
//   details->addNavigationBarItem(inspectorButton);   // optional: buttons at the title's end
//
// The coordinator must outlive the view. The view reads and writes the three values through
// the bindings, exactly as the window's other views do:
//   inspectorOpened       the side inspector shows while true (wide layout only); the view sets
//                         it false when the window is resized into a narrow layout;
//   inspectorSheetOpened  the inspector popover (wide layout) or sheet (otherwise) shows while
//                         true; the view sets it false when the user closes it and on every size
//                         change of the area;
//   selectionLandmark     the list's selection: the side inspector's empty state and the title.
//
// Layout. Wide means the window is regular in both size classes (at least 800 × 600 points).
// Wide: the globe, then (while inspectorOpened) the 300-point side inspector on the secondary
// background. Otherwise the globe alone, at least 10 × 10 points. On its first appearance the
// globe grows from 0.6 of its size to full size in 0.5 s (ease-out).
//
// Title: the selected landmark's feature name, else the shown category in upper case; shown in
// the title bar and as the window title ("Gale — Areolux").
//
// Rendering: the coordinator's rendering is switched on when the view appears and off when it
// disappears; the globe follows the window's scene phase on top (MarsView).

#include <optional>

#include <QPointer>
#include <QWidget>

#include "catalogue/mars_records.h"
#include "platform/ui/observable_value.h"
#include "platform/ui/scene_phase.h"

class QAbstractButton;
class QLabel;
class QHBoxLayout;
class QVariantAnimation;

namespace platform::ui {
class Popover;
class Sheet;
}
namespace ui {
class ActivityIndicatorView;
class InspectorView;
class InspectorViewPopover;
}

namespace globe {

class MarsView;
class SceneCoordinator;

class DetailsSceneView final : public QWidget {
    Q_OBJECT
public:
    DetailsSceneView(SceneCoordinator& coordinator, platform::ui::Binding<bool> inspectorOpened,
                     platform::ui::Binding<bool> inspectorSheetOpened,
                     platform::ui::Binding<std::optional<MarsLandmark>> selectionLandmark, QWidget* parent = nullptr);
    ~DetailsSceneView() override;

    static constexpr int barHeight = 44;                // points, title bar and toolbar
    static constexpr int inspectorWidth = 300;          // points
    static constexpr int popoverMinimumHeight = 500;    // points, margins included
    static constexpr double initialGlobeScale = 0.6;
    static constexpr int growthMilliseconds = 500;

    // Puts `item` at the trailing end of the title bar (the window's inspector button, say).
    void addNavigationBarItem(QWidget* item);

    // The title as the rule above gives it now.
    QString title() const;
    // Regular in both size classes: side inspector and popover; otherwise sheet.
    bool isWideLayout() const;

    // --- The view's state ---
    bool isAnimating() const { return isAnimating_; }    // the globe has been told to grow
    bool isPresented() const { return isPresented_.get(); }  // drives the activity indicator
    bool isActivePhase() const { return isActivePhase_; }
    double globeScale() const { return globeScale_; }      // the growth as shown now, 0.6 … 1
    // The growth, 0.6 → 1 in 0.5 s ease-out. It starts with the globe's first frame after the
    // first appearance (at the latest a second later), so that it is seen even where the
    // first frame takes long to prepare (textures uploaded by a software renderer).
    const QVariantAnimation& growthAnimation() const { return *growth_; }

    // --- Parts ---
    SceneCoordinator& coordinator() const { return coordinator_; }
    MarsView& marsView() const { return *marsView_; }
    QWidget& area() const { return *area_; }                  // the black area under the title
    ui::InspectorView& inspectorView() const { return *inspector_; }
    QWidget& sidePanel() const { return *sidePanel_; }
    ui::InspectorViewPopover& inspectorPopover() const;
    platform::ui::Popover& popover() const;
    platform::ui::Sheet& sheet() const;
    ui::ActivityIndicatorView& activityIndicator() const { return *indicator_; }
    QLabel& titleLabel() const { return *titleLabel_; }
    QAbstractButton& labelsButton() const { return *labelsButton_; }
    QAbstractButton& zoomOutButton() const { return *zoomOutButton_; }
    QAbstractButton& zoomInButton() const { return *zoomInButton_; }

Q_SIGNALS:
    void titleChanged(const QString& title);
    void wideLayoutChanged(bool wide);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar(QWidget* toolbar);
    void layoutArea();
    void areaResized();
    void updateTitle();
    void updateLabelsButton();
    void updatePresentation();
    void scenePhaseChanged(platform::ui::ScenePhase phase);
    void startGrowth();

    SceneCoordinator& coordinator_;
    platform::ui::Binding<bool> inspectorOpened_;
    platform::ui::Binding<bool> inspectorSheetOpened_;
    platform::ui::Binding<std::optional<MarsLandmark>> selectionLandmark_;
    platform::ui::Subscription inspectorOpenedSubscription_;
    platform::ui::Subscription inspectorSheetOpenedSubscription_;
    platform::ui::Subscription selectionSubscription_;

    bool isAnimating_ = false;
    platform::ui::ObservableValue<bool> isPresented_{false};
    bool isActivePhase_ = false;
    double globeScale_ = initialGlobeScale;
    bool appeared_ = false;
    bool growthPending_ = false;
    bool wide_ = false;
    QString title_;

    QWidget* navigationBar_;
    QHBoxLayout* navigationItems_;
    QLabel* titleLabel_;
    QWidget* area_;
    ui::ActivityIndicatorView* indicator_;
    MarsView* marsView_;
    QWidget* sidePanel_;
    ui::InspectorView* inspector_;
    QPointer<ui::InspectorViewPopover> inspectorPopover_;
    QPointer<platform::ui::Popover> popover_;
    QPointer<platform::ui::Sheet> sheet_;
    QAbstractButton* labelsButton_;
    QAbstractButton* zoomOutButton_;
    QAbstractButton* zoomInButton_;
    QVariantAnimation* growth_;
    platform::ui::ScenePhaseMonitor* phase_;
    QPointer<QWidget> watchedWindow_;
};

}  // namespace globe
