#pragma once
// The content of every Areolux window: a sidebar with the landmarks of the current category
// and the "Categories & Maps" menu, and a detail column with the globe and the button that
// opens or closes the inspector. It owns the window's state (selection, category title, lists,
// inspector flags, moon documents), its SceneData and its SceneCoordinator; publishes the
// SceneData to the menu through the focused-value channel; carries out the window's eight
// command events; and keeps the list's selection and the globe's selection in step.
//
// Integration with the globe's detail view: until DetailsSceneView is placed in the detail
// column, detailPlaceholder() stands where it goes. It binds to exactly this view's state:
//   selection()            / setSelection()           / selectionChanged()      (selectionLandmark)
//   inspectorOpened()      / setInspectorOpened()     / inspectorOpenedChanged()
//   inspectorSheetOpened() / setInspectorSheetOpened()/ inspectorSheetOpenedChanged()
//   sceneCoordinator()     (the window's coordinator, for its environment)
// All writes go through the setters, which run this view's change reactions.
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

#include "app/event_subject.h"
#include "app/scene_data.h"
#include "catalogue/mars_records.h"
#include "platform/foundation/uuid.h"
#include "platform/resources/resource_directory.h"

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
class SceneCoordinator;
}

namespace platform::preview {
class DocumentPreview;
}

namespace ui {

class LandmarkListModel;
class LandmarkListView;
class LandmarkThumbnails;

// Regular when the window is at least 800 points wide, compact otherwise.
enum class HorizontalSizeClass { compact, regular };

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
};

class ContentView : public QWidget {
    Q_OBJECT
public:
    static constexpr int sidebarMinimumWidth = 270;  // points
    static constexpr int regularWidth = 800;         // points: the regular horizontal size class

    explicit ContentView(ContentViewInputs inputs, QWidget* parent = nullptr);
    ~ContentView() override;

    // --- The window's state ---
    const std::optional<MarsLandmark>& selection() const { return selection_; }
    void setSelection(std::optional<MarsLandmark> landmark);
    const QString& selectedCategoryType() const { return selectedCategoryType_; }
    QString sidebarTitle() const;  // selectedCategoryType in upper case
    const std::vector<MarsCategory>& categories() const { return categories_; }
    HorizontalSizeClass horizontalSizeClass() const { return horizontalSizeClass_; }
    globe::SceneCoordinator& sceneCoordinator() { return *sceneCoordinator_; }
    const std::vector<MarsLandmark>& currentLandmarks() const;
    const std::optional<QString>& phobosDocument() const { return phobosDocument_; }
    const std::optional<QString>& deimosDocument() const { return deimosDocument_; }
    bool inspectorOpened() const { return inspectorOpened_; }
    void setInspectorOpened(bool opened);
    bool inspectorSheetOpened() const { return inspectorSheetOpened_; }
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

    // --- Parts, for tests and for the integration of the detail view ---
    LandmarkListView& landmarkList() { return *list_; }
    LandmarkListModel& landmarkModel() { return *model_; }
    QToolButton& categoriesMenuButton() { return *menuButton_; }
    QMenu& categoriesMenu() { return *menu_; }
    QToolButton& inspectorButton() { return *inspectorButton_; }
    QWidget& detailPlaceholder() { return *detailPlaceholder_; }
    QWidget& detailColumn() { return *detailColumn_; }
    QLabel& titleLabel() { return *titleLabel_; }
    platform::preview::DocumentPreview& phobosPreview() { return *phobosPreview_; }
    platform::preview::DocumentPreview& deimosPreview() { return *deimosPreview_; }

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
    void setSelectedCategoryType(QString text);
    // The category text of the first listed landmark; for an empty list the category's own type.
    QString categoryTitle(int position) const;
    void applyMap(int position);
    // A moon's document and its preview; an unchanged document leaves the preview alone.
    void setMoonDocument(std::optional<QString>& document, platform::preview::DocumentPreview& preview,
                         std::optional<QString> file);
    std::optional<QString> moonModel(const char* name) const;

    // Reactions
    void sceneSelectionChanged();
    void scheduleDetailUpdate();
    void updateDetailContent();
    void updateInspectorButton();
    void updateSizeClass();
    void toggleRefresh();

    app::SceneGlobalModel& sceneGlobalModel_;
    app::FocusedSceneDataBinding& focusedSceneData_;
    MarsDataManager& catalogue_;
    platform::ResourceDirectory resources_;
    std::function<void()> openSettings_;

    // State, in the order the window declares it.
    std::optional<platform::Uuid> sceneId_;
    std::optional<MarsLandmark> selection_;
    QString selectedCategoryType_ = QStringLiteral("CRATERS");
    std::vector<MarsCategory> categories_;
    HorizontalSizeClass horizontalSizeClass_ = HorizontalSizeClass::compact;
    std::unique_ptr<globe::SceneCoordinator> sceneCoordinator_;
    // currentLandmarks live in model_.
    std::optional<QString> phobosDocument_;
    std::optional<QString> deimosDocument_;
    bool inspectorOpened_ = false;
    bool inspectorSheetOpened_ = false;
    std::unique_ptr<app::SceneData> sceneData_;
    std::vector<MarsMap> maps_;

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
    QWidget* detailColumn_ = nullptr;
    QToolButton* inspectorButton_ = nullptr;
    QWidget* detailPlaceholder_ = nullptr;
    platform::preview::DocumentPreview* phobosPreview_ = nullptr;
    platform::preview::DocumentPreview* deimosPreview_ = nullptr;

    std::vector<app::EventSubscription> subscriptions_;
};

}  // namespace ui
