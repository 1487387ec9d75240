#pragma once
// The content of every Areolux window: a sidebar with the landmarks of the current category
// and the "Categories & Maps" menu, and a detail column with the globe and the button that
// opens or closes the inspector. It owns the window's state (selection, category title, lists,
// inspector flags, moon documents), its SceneData and its SceneCoordinator; publishes the
// SceneData to the menu through the focused-value channel; carries out the window's eight
// command events; and keeps the list's selection and the globe's selection in step.
//
// The detail column is the globe's DetailsSceneView, bound to exactly this view's state through
// two-way bindings: the selection (selectionLandmark), inspectorOpened and inspectorSheetOpened.
// Writes from either side run this view's change reactions (scene data, refresh flag, signals).
//
// Main thread only. Two calls are deferred to run after the current event has been handled, as
// the window's reactions require: the globe's selectLandmark for the selected landmark (each
// time the detail content is rebuilt while a landmark is selected), and selectLandmarkIndex(−1)
// after a category is chosen in the sidebar menu.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QWidget>

#include "app_state/event_subject.h"
#include "app_state/scene_data.h"
#include "catalogue/location_parser.h"
#include "catalogue/mars_records.h"
#include "catalogue/rover_site.h"
#include "platform/foundation/uuid.h"
#include "platform/resources/resource_directory.h"
#include "platform/ui/observable_value.h"
#include "platform/ui/size_class.h"

class MarsDataManager;
class QLabel;
class QMenu;
class QSplitter;
class QToolButton;

namespace app {
class FocusedSceneDataBinding;
class SceneGlobalModel;
}  // namespace app

namespace globe {
class DetailsSceneView;
class SceneCoordinator;
class SurfaceReadout;
}

namespace measure {
class MeasureWorkspace;
}
namespace preview {
class DocumentPreview;
}

namespace ui {

class DaylightClock;
class DaylightControl;
class LandmarkListModel;
class LandmarkListView;
class LandmarkThumbnails;
class SurfaceReadoutLine;

// What the window factory hands to a new ContentView.
struct ContentViewInputs {
    app::SceneGlobalModel& sceneGlobalModel;
    app::FocusedSceneDataBinding& focusedSceneData;
    MarsDataManager& catalogue;
    LandmarkThumbnails& thumbnails;
    std::optional<platform::Uuid> sceneId;   // the window's value; kept, not otherwise used
    std::vector<MarsLandmark> landmarks;     // category 0
    std::unique_ptr<app::SceneData> sceneData;
    std::vector<MarsMap> maps;
    std::function<void()> openSettings;      // the "Settings" item
    platform::ResourceDirectory resources = platform::ResourceDirectory::main();  // the moon models
    std::shared_ptr<const globe::SurfaceReadout> surfaceReadout;  // none: the readout shows positions only
};

class ContentView : public QWidget {
    Q_OBJECT
public:
    static constexpr int sidebarMinimumWidth = 270;  // points

    explicit ContentView(ContentViewInputs inputs, QWidget* parent = nullptr);
    ~ContentView() override;

    // --- The window's state ---
    const std::optional<MarsLandmark>& selection() const { return selection_.get(); }
    void setSelection(std::optional<MarsLandmark> landmark);
    const QString& selectedCategoryType() const { return selectedCategoryType_; }
    QString sidebarTitle() const;  // selectedCategoryType in upper case
    const std::vector<MarsCategory>& categories() const { return categories_; }
    // Of the window: regular from 800 points wide.
    platform::ui::UserInterfaceSizeClass horizontalSizeClass() const { return horizontalSizeClass_; }
    globe::SceneCoordinator& sceneCoordinator() { return *sceneCoordinator_; }
    const std::vector<MarsLandmark>& currentLandmarks() const;
    const std::optional<QString>& phobosDocument() const { return phobosDocument_; }
    const std::optional<QString>& deimosDocument() const { return deimosDocument_; }
    bool inspectorOpened() const { return inspectorOpened_.get(); }
    void setInspectorOpened(bool opened);
    bool inspectorSheetOpened() const { return inspectorSheetOpened_.get(); }
    void setInspectorSheetOpened(bool opened);
    app::SceneData& sceneData() { return *sceneData_; }
    const std::vector<MarsMap>& maps() const { return maps_; }
    const std::optional<platform::Uuid>& sceneId() const { return sceneId_; }

    bool sidebarShown() const;
    void setSidebarShown(bool shown);

    // --- What the sidebar's menu items do ---
    void chooseCategory(int position);
    void chooseMap(int position);
    // The detail column's toolbar button: toggles the panel in regular width, the sheet otherwise.
    void toggleInspectorFromToolbar();
    // What choosing the category in the sidebar menu and then the landmark's row does (the Find
    // window's choice); a landmark the category does not list leaves the category chosen.
    void chooseLandmark(int categoryPosition, long landmarkIndex);
    // Turns the globe to a surface position (globe coordinates); the selection stays.
    void turnToPosition(const GlobeCoordinates& position);
    // Shows the rover sites (if they are off), selects `site` for the inspector and turns to it.
    void showRoverSite(const RoverSite& site);
    // Every rover site of the catalogue, shown or not.
    std::vector<RoverSite> catalogueRoverSites() const;
    // Daylight on the globe ("Show Daylight"): the Sun's light at the time control's instant,
    // which starts at now. Off by default.
    bool daylightShown() const { return daylightControl_ != nullptr; }
    void setDaylightShown(bool shown);

    // --- Parts, for tests ---
    LandmarkListView& landmarkList() { return *list_; }
    LandmarkListModel& landmarkModel() { return *model_; }
    QToolButton& categoriesMenuButton() { return *menuButton_; }
    QMenu& categoriesMenu() { return *menu_; }
    QToolButton& inspectorButton() { return *inspectorButton_; }
    globe::DetailsSceneView& detailsSceneView() { return *details_; }
    QWidget& detailColumn();
    QLabel& titleLabel() { return *titleLabel_; }
    preview::DocumentPreview& phobosPreview() { return *phobosPreview_; }
    preview::DocumentPreview& deimosPreview() { return *deimosPreview_; }
    SurfaceReadoutLine& surfaceReadoutLine() { return *readoutLine_; }
    measure::MeasureWorkspace& measureWorkspace() { return *measure_; }
    DaylightClock* daylightClock() { return daylightClock_.get(); }        // null while daylight is off
    DaylightControl* daylightControl() { return daylightControl_; }        // null while daylight is off

Q_SIGNALS:
    void selectionChanged();
    void inspectorOpenedChanged(bool opened);
    void inspectorSheetOpenedChanged(bool opened);
    void horizontalSizeClassChanged();
    void sidebarShownChanged(bool shown);
    void selectedCategoryTypeChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSidebar();
    QWidget* buildDetailColumn();
    void buildCategoriesMenu();
    void subscribeToEvents();
    void connectCoordinator();

    void setCurrentLandmarks(std::vector<MarsLandmark> landmarks);
    // The user chose the list's row.
    void chooseRow(int row);
    void setSelectedCategoryType(QString text);
    // The category text of the first listed landmark; for an empty list the category's own type.
    QString categoryTitle(int position) const;
    void applyMap(int position);
    // A moon's document and its preview; an unchanged document leaves the preview alone.
    void setMoonDocument(std::optional<QString>& document, preview::DocumentPreview& preview,
                         std::optional<QString> file);
    std::optional<QString> moonModel(const char* name) const;

    // Reactions
    void sceneSelectionChanged();
    void selectionDidChange();
    void inspectorOpenedDidChange(bool opened);
    void inspectorSheetOpenedDidChange(bool opened);
    void scheduleDetailUpdate();
    void updateDetailContent();
    void updateInspectorButton();
    void updateSizeClass();
    void toggleRefresh();
    void toggleRoverSites();

    app::SceneGlobalModel& sceneGlobalModel_;
    app::FocusedSceneDataBinding& focusedSceneData_;
    MarsDataManager& catalogue_;
    platform::ResourceDirectory resources_;
    std::function<void()> openSettings_;

    // State, in the order the window declares it.
    std::optional<platform::Uuid> sceneId_;
    platform::ui::ObservableValue<std::optional<MarsLandmark>> selection_;
    QString selectedCategoryType_ = QStringLiteral("CRATERS");
    std::vector<MarsCategory> categories_;
    platform::ui::UserInterfaceSizeClass horizontalSizeClass_ = platform::ui::UserInterfaceSizeClass::compact;
    std::unique_ptr<globe::SceneCoordinator> sceneCoordinator_;
    // currentLandmarks live in model_.
    std::optional<QString> phobosDocument_;
    std::optional<QString> deimosDocument_;
    platform::ui::ObservableValue<bool> inspectorOpened_{false};
    platform::ui::ObservableValue<bool> inspectorSheetOpened_{false};
    std::unique_ptr<app::SceneData> sceneData_;
    std::vector<MarsMap> maps_;

    platform::ui::Subscription selectionSubscription_;
    platform::ui::Subscription inspectorOpenedSubscription_;
    platform::ui::Subscription inspectorSheetOpenedSubscription_;
    bool lastSceneSelectedTag_ = false;  // the coordinator's labels switch as last seen
    bool detailUpdateScheduled_ = false;

    // Widgets
    LandmarkListModel* model_ = nullptr;
    LandmarkThumbnails& thumbnails_;
    QSplitter* splitter_ = nullptr;
    QWidget* sidebar_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    QMenu* menu_ = nullptr;
    LandmarkListView* list_ = nullptr;
    globe::DetailsSceneView* details_ = nullptr;
    QToolButton* inspectorButton_ = nullptr;
    preview::DocumentPreview* phobosPreview_ = nullptr;
    preview::DocumentPreview* deimosPreview_ = nullptr;
    SurfaceReadoutLine* readoutLine_ = nullptr;
    measure::MeasureWorkspace* measure_ = nullptr;  // also owns the profile panel's links

    std::vector<app::EventSubscription> subscriptions_;

    std::unique_ptr<DaylightClock> daylightClock_;
    DaylightControl* daylightControl_ = nullptr;
};

}  // namespace ui
