/*
 * Builds one window's content: a splitter holding the sidebar (a header with the category title
 * and a Categories & Maps menu, above the landmark list) and the globe's detail column, with the
 * measuring panel and the surface readout line below. It owns a SceneCoordinator made from the
 * catalogue, driven both by the sidebar menu's choosers and by the window's command events
 * arriving through sceneData's dispatcher. The selection and the two inspector flags are observed
 * values; their reactions write into sceneData, toggle the shared refresh flag, emit signals and
 * queue a single deferred detail update. The coordinator's signals feed back: a landmark picked on
 * the globe becomes the selection, and a chosen rover site opens the inspector.
 */
#include "app/content_view.h"

#include <algorithm>

#include <QActionGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "app_state/focused_scene_data_binding.h"
#include "app_state/scene_data.h"
#include "app_state/scene_global_model.h"
#include "catalogue/globe_convention.h"
#include "catalogue/mars_data_manager.h"
#include "globe/scene_coordinator.h"
#include "app/details_scene_view.h"
#include "globe/view/mars_view.h"
#include "preview/document_preview.h"
#include "platform/ui/symbol_image.h"
#include "platform/ui/text_style.h"
#include "ui/accent_color_button_style.h"
#include "measure/view/measure_workspace.h"
#include "measure/view/profile_panel.h"
#include "ui/daylight_clock.h"
#include "ui/daylight_control.h"
#include "app/landmark_list_model.h"
#include "app/landmark_list_view.h"
#include "ui/shared_colors.h"
#include "app/surface_readout_line.h"

namespace ui {
namespace {

// The sidebar's top bar lines up with the detail column's title bar (hairline included).
constexpr int headerHeight = globe::DetailsSceneView::barHeight - 1;  // points

// The sidebar's top bar: the window colour, a hairline below.
QWidget* makeHeader(QWidget* parent)
{
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("columnHeader"));
    // The fixed height keeps the bar in line with the detail column's title bar;
    // autoFillBackground makes it paint its background colour instead of showing what lies beneath
    // it.
    header->setFixedHeight(headerHeight);
    header->setAutoFillBackground(true);
    // This is the header's only layout; buildSidebar reaches it through header->layout() and casts
    // it back to QHBoxLayout to add a stretch.
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(14, 0, 8, 0);
    layout->setSpacing(6);
    return header;
}

// A one-point line in the separator colour of the theme in use.
QWidget* makeHairline(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    // The Mid role makes the line follow the palette in use; it paints only because
    // autoFillBackground is set.
    line->setBackgroundRole(QPalette::Mid);
    line->setAutoFillBackground(true);
    return line;
}

}  // namespace

// Construction follows a fixed order: categories and the coordinator come first (the menu and the
// detail column read them), the model before the list, the observers before the detail column
// receives the same values, and the globe before measuring, the readout and the daylight control
// that attach to it.
ContentView::ContentView(ContentViewInputs inputs, QWidget* parent)
    : QWidget(parent),
      sceneGlobalModel_(inputs.sceneGlobalModel),
      focusedSceneData_(inputs.focusedSceneData),
      catalogue_(inputs.catalogue),
      resources_(std::move(inputs.resources)),
      openSettings_(std::move(inputs.openSettings)),
      sceneId_(inputs.sceneId),
      sceneData_(std::move(inputs.sceneData)),
      maps_(std::move(inputs.maps)),
      thumbnails_(inputs.thumbnails)
{
    categories_ = catalogue_.fetchCategories(MarsDataManager::categoriesStatement);
    sceneCoordinator_ = std::make_unique<globe::SceneCoordinator>(catalogue_);
    // Seeded with the coordinator's starting value, so the sceneSelectedTagChanged handler reacts
    // only to an actual change.
    lastSceneSelectedTag_ = sceneCoordinator_->sceneSelectedTag();

    model_ = new LandmarkListModel(this);
    model_->setLandmarks(std::move(inputs.landmarks));

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(1);
    // buildSidebar needs splitter_ and model_ to exist already; it sets list_, which
    // selectionDidChange and setCurrentLandmarks use.
    sidebar_ = buildSidebar();
    // The window's reactions come first, then those of the views bound to the same values.
    selectionSubscription_ = selection_.observe([this](const auto&) { selectionDidChange(); });
    inspectorOpenedSubscription_ = inspectorOpened_.observe([this](bool on) { inspectorOpenedDidChange(on); });
    inspectorSheetOpenedSubscription_ =
        inspectorSheetOpened_.observe([this](bool on) { inspectorSheetOpenedDidChange(on); });
    QWidget* detailColumn = buildDetailColumn();
    splitter_->addWidget(sidebar_);
    splitter_->addWidget(detailColumn);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    // These are starting widths in pixels; with stretch factors 0 and 1, any extra width on a
    // resize goes to the detail column while the sidebar keeps its width.
    splitter_->setSizes({300, 900});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter_, 1);
    // details_ was set by buildDetailColumn above; its globe view is shared by measuring, the
    // readout signals and the daylight control.
    globe::MarsView& globeView = details_->marsView();
    // Measuring: its profile panel under the globe, above the readout line.
    measure_ = new measure::MeasureWorkspace(globeView, inputs.surfaceReadout, this);
    // Widgets stack top to bottom, so the profile panel sits between the splitter and the readout
    // line added next.
    layout->addWidget(&measure_->panel());
    connect(measure_, &measure::MeasureWorkspace::stateChanged, this, [this] {
        // Each measuring change copies the three flags into sceneData and toggles the refresh
        // flag, so the menus can read the new state.
        sceneData_->measuring = measure_->isMeasuring();
        sceneData_->canExportProfile = measure_->canExportProfile();
        sceneData_->canExportPath = measure_->canExportPath();
        toggleRefresh();
    });
    // The readout of the surface under the pointer, along the window's bottom edge.
    readoutLine_ = new SurfaceReadoutLine(std::move(inputs.surfaceReadout), this);
    layout->addWidget(readoutLine_);
    // The globe's pointer signals drive the readout line directly; ContentView does not sit
    // between them.
    connect(&globeView, &globe::MarsView::pointerOverSurface, readoutLine_, &SurfaceReadoutLine::showPoint);
    connect(&globeView, &globe::MarsView::pointerOffSurface, readoutLine_, &SurfaceReadoutLine::showNothing);

    phobosPreview_ = new preview::DocumentPreview(this);
    deimosPreview_ = new preview::DocumentPreview(this);
    // Dismissing a preview clears the remembered document, so asking for the same moon again shows
    // it anew instead of stopping at setMoonDocument's equality check.
    connect(phobosPreview_, &preview::DocumentPreview::dismissed, this, [this] { phobosDocument_.reset(); });
    connect(deimosPreview_, &preview::DocumentPreview::dismissed, this, [this] { deimosDocument_.reset(); });

    // Both run after every widget exists, because their handlers use details_, list_, measure_ and
    // the previews.
    connectCoordinator();
    subscribeToEvents();
    // The detail column publishes the window's scene data for the menu.
    focusedSceneData_.publish(
        this, [this]() -> QWindow* { return window() ? window()->windowHandle() : nullptr; }, sceneData_.get());
    // Sets the inspector button's icon and checked state for the starting flags, since no change
    // has fired yet.
    updateInspectorButton();
}

ContentView::~ContentView()
{
    // The time control is a widget in the globe's area but uses the clock, which goes first.
    delete daylightControl_;
    daylightControl_ = nullptr;
    focusedSceneData_.withdraw(this);
    // Subscriptions and observers are dropped before the widgets their handlers touch are deleted.
    subscriptions_.clear();
    selectionSubscription_.reset();
    inspectorOpenedSubscription_.reset();
    inspectorSheetOpenedSubscription_.reset();
    // The globe's views hold the coordinator: they go before it does, and measuring (which
    // draws in the globe's scene) before them.
    delete measure_;
    measure_ = nullptr;
    // Members are destroyed only after this body, so deleting the splitter (and the sidebar and
    // detail column inside it) here happens while sceneCoordinator_ still exists.
    delete splitter_;
    splitter_ = nullptr;
}

// --- Layout ---

QWidget* ContentView::buildSidebar()
{
    auto* sidebar = new QWidget(splitter_);
    sidebar->setObjectName(QStringLiteral("sidebar"));
    sidebar->setMinimumWidth(sidebarMinimumWidth);
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QWidget* header = makeHeader(sidebar);
    titleLabel_ = new QLabel(sidebarTitle(), header);
    titleLabel_->setObjectName(QStringLiteral("sidebarTitle"));
    titleLabel_->setFont(platform::ui::font(platform::ui::TextStyle::body, font(), true));
    titleLabel_->setTextFormat(Qt::PlainText);
    header->layout()->addWidget(titleLabel_);
    // The stretch pushes the menu button to the right edge, after the title.
    static_cast<QHBoxLayout*>(header->layout())->addStretch(1);

    menuButton_ = new QToolButton(header);
    menuButton_->setObjectName(QStringLiteral("categoriesAndMaps"));
    menuButton_->setText(QStringLiteral("Categories && Maps"));  // "&&": a plain ampersand, no mnemonic
    menuButton_->setToolTip(QStringLiteral("Categories & Maps"));
    menuButton_->setAccessibleName(QStringLiteral("Categories & Maps"));
    const QIcon listDash = platform::ui::Symbol("list.dash").icon();
    menuButton_->setIcon(listDash);
    // With no symbol icon available, the button falls back to its text, so it is not left blank.
    menuButton_->setToolButtonStyle(listDash.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    const int side = int(platform::ui::symbolPointSize(platform::ui::SymbolScale::large));
    menuButton_->setIconSize(QSize(side, side));
    // InstantPopup opens the menu on any press; the button has no action of its own.
    menuButton_->setPopupMode(QToolButton::InstantPopup);
    AccentColorButtonStyle::apply(*menuButton_);
    header->layout()->addWidget(menuButton_);
    // Must follow the button's creation, because the menu is parented to menuButton_ and attached
    // to it.
    buildCategoriesMenu();

    column->addWidget(header);
    column->addWidget(makeHairline(sidebar));
    list_ = new LandmarkListView(*model_, thumbnails_, sidebar);
    column->addWidget(list_, 1);
    connect(list_, &LandmarkListView::landmarkChosen, this, &ContentView::chooseRow);
    return sidebar;
}

void ContentView::buildCategoriesMenu()
{
    menu_ = new QMenu(menuButton_);
    menu_->setObjectName(QStringLiteral("categoriesAndMapsMenu"));
    menuButton_->setMenu(menu_);

    // Section one: the category chooser inline, then the map chooser as a submenu.
    menu_->addSection(QStringLiteral("Category"));
    auto* categoryGroup = new QActionGroup(menu_);
    categoryGroup->setExclusive(true);
    // Each item carries its position in categories_ as data and in its object name; the
    // aboutToShow handler compares that data with the coordinator's categorySelection.
    for (int i = 0; i < static_cast<int>(categories_.size()); ++i) {
        const auto& text = categories_[static_cast<std::size_t>(i)]._displayType;
        // A category without display text still gets an item, with an empty title, so category
        // positions and items match one to one, unlike the maps below.
        QAction* item = menu_->addAction(QString::fromStdString(text.value_or("")));
        item->setCheckable(true);
        item->setData(i);
        item->setObjectName(QStringLiteral("category%1").arg(i));
        categoryGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] { chooseCategory(i); });
    }
    QMenu* mapMenu = menu_->addMenu(QStringLiteral("Map"));
    mapMenu->setObjectName(QStringLiteral("mapChooser"));
    auto* mapGroup = new QActionGroup(mapMenu);
    mapGroup->setExclusive(true);
    for (int i = 0; i < static_cast<int>(maps_.size()); ++i) {
        const auto& text = maps_[static_cast<std::size_t>(i)]._displayType;
        if (!text) continue;  // a map without display text gets no item
        QAction* item = mapMenu->addAction(QString::fromStdString(*text));
        item->setCheckable(true);
        // The data is the index into maps_, not the item's row: if map 1 has no text, maps 0 and 2
        // give items with data 0 and 2.
        item->setData(i);
        item->setObjectName(QStringLiteral("map%1").arg(i));
        mapGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] { chooseMap(i); });
    }
    // The choosers show the coordinator's current values each time the menu opens.
    connect(menu_, &QMenu::aboutToShow, this, [this, categoryGroup, mapGroup] {
        for (QAction* a : categoryGroup->actions()) a->setChecked(a->data().toInt() == sceneCoordinator_->categorySelection());
        for (QAction* a : mapGroup->actions()) a->setChecked(a->data().toInt() == sceneCoordinator_->selectedMap());
    });

    // Section two: the moons and the settings, always enabled.
    menu_->addSeparator();
    QAction* phobos = menu_->addAction(QStringLiteral("Phobos 1:1000"));
    phobos->setObjectName(QStringLiteral("phobos"));
    // The moons go through the event dispatcher, so this item and the window command share the one
    // handler in subscribeToEvents.
    connect(phobos, &QAction::triggered, this, [this] { sceneData_->sceneEventDispatcher().openPhobosCommandEvent.send(); });
    QAction* deimos = menu_->addAction(QStringLiteral("Deimos 1:1000"));
    deimos->setObjectName(QStringLiteral("deimos"));
    connect(deimos, &QAction::triggered, this, [this] { sceneData_->sceneEventDispatcher().openDeimosCommandEvent.send(); });
    menu_->addSeparator();
    QAction* settings = menu_->addAction(QStringLiteral("Settings"));
    // The gear in the menu's text colour, as the theme has it when the menu opens.
    connect(menu_, &QMenu::aboutToShow, settings, [this, settings] {
        settings->setIcon(platform::ui::Symbol("gearshape").icon(menu_->palette().color(QPalette::WindowText)));
    });
    settings->setObjectName(QStringLiteral("settings"));
    connect(settings, &QAction::triggered, this, [this] {
        // openSettings_ may be empty; the item then does nothing.
        if (openSettings_) openSettings_();
    });
}

QWidget* ContentView::buildDetailColumn()
{
    // The detail view shares the selection and both inspector flags with ContentView through their
    // bindings, and is parented to the splitter.
    details_ = new globe::DetailsSceneView(*sceneCoordinator_, inspectorOpened_.binding(),
                                           inspectorSheetOpened_.binding(), selection_.binding(), splitter_);
    inspectorButton_ = new QToolButton;
    inspectorButton_->setObjectName(QStringLiteral("inspectorToggle"));
    inspectorButton_->setCheckable(true);
    inspectorButton_->setToolTip(QStringLiteral("Inspector"));
    inspectorButton_->setAccessibleName(QStringLiteral("Inspector"));
    const int side = int(platform::ui::symbolPointSize(platform::ui::SymbolScale::large));
    inspectorButton_->setIconSize(QSize(side, side));  // the large image scale
    AccentColorButtonStyle::apply(*inspectorButton_);
    details_->addNavigationBarItem(inspectorButton_);
    // A click flips whichever flag the current size class uses: the inspector beside the globe on
    // a regular width, the sheet otherwise.
    connect(inspectorButton_, &QToolButton::clicked, this, [this] { toggleInspectorFromToolbar(); });

    // Feeds eventFilter below, which toggles the refresh flag each time the column is shown.
    details_->installEventFilter(this);
    return details_;
}

QWidget& ContentView::detailColumn() { return *details_; }

// --- State ---

const std::vector<MarsLandmark>& ContentView::currentLandmarks() const { return model_->landmarks(); }

// Upper-cased for the header, so a category type of "Craters" reads "CRATERS".
QString ContentView::sidebarTitle() const { return selectedCategoryType_.toUpper(); }

// An equal value changes nothing (the bound values notify only on a change).
void ContentView::setSelection(std::optional<MarsLandmark> landmark) { selection_.set(std::move(landmark)); }
void ContentView::setInspectorOpened(bool opened) { inspectorOpened_.set(opened); }
void ContentView::setInspectorSheetOpened(bool opened) { inspectorSheetOpened_.set(opened); }

void ContentView::selectionDidChange()
{
    const std::optional<MarsLandmark>& selection = selection_.get();
    // A landmark chosen now takes the inspector back from a rover site.
    if (selection && sceneCoordinator_->selectedRoverSite()) sceneCoordinator_->selectRoverSite(-1);
    // The landmark's _index is its catalogue number; -1 stands for no selection.
    list_->showSelection(selection ? static_cast<long>(selection->_index()) : -1);
    Q_EMIT selectionChanged();
    // Deferred, so several changes within one event (a selection plus an inspector flag) lead to
    // one detail update.
    scheduleDetailUpdate();
}

void ContentView::inspectorOpenedDidChange(bool opened)
{
    // sceneData mirrors the flag for the window's menu; the refresh toggle tells its readers to
    // look again.
    sceneData_->inspectorOpened = opened;
    toggleRefresh();
    Q_EMIT inspectorOpenedChanged(opened);
    scheduleDetailUpdate();
}

void ContentView::inspectorSheetOpenedDidChange(bool opened)
{
    sceneData_->inspectorSheetOpened = opened;
    toggleRefresh();
    Q_EMIT inspectorSheetOpenedChanged(opened);
    scheduleDetailUpdate();
}

void ContentView::toggleInspectorFromToolbar()
{
    // horizontalSizeClass_ is the value last recorded by updateSizeClass, not read afresh here.
    if (horizontalSizeClass_ == platform::ui::UserInterfaceSizeClass::regular) {
        setInspectorOpened(!inspectorOpened());
    } else {
        setInspectorSheetOpened(!inspectorSheetOpened());
    }
}

bool ContentView::sidebarShown() const { return !sidebar_->isHidden(); }

void ContentView::setSidebarShown(bool shown)
{
    // The early return means sidebarShownChanged is emitted only on a real change.
    if (shown == sidebarShown()) return;
    sidebar_->setVisible(shown);
    Q_EMIT sidebarShownChanged(shown);
}

void ContentView::setCurrentLandmarks(std::vector<MarsLandmark> landmarks)
{
    // Unlike selectionDidChange, this neither emits selectionChanged nor schedules a detail
    // update, because the selection value itself is left as it was.
    model_->setLandmarks(std::move(landmarks));
    // The list shows the selection again, if the new list has it.
    const std::optional<MarsLandmark>& selection = selection_.get();
    // A landmark chosen now takes the inspector back from a rover site.
    if (selection && sceneCoordinator_->selectedRoverSite()) sceneCoordinator_->selectRoverSite(-1);
    list_->showSelection(selection ? static_cast<long>(selection->_index()) : -1);
}

void ContentView::setSelectedCategoryType(QString text)
{
    selectedCategoryType_ = std::move(text);
    titleLabel_->setText(sidebarTitle());
    Q_EMIT selectedCategoryTypeChanged();
}

QString ContentView::categoryTitle(int position) const
{
    // The title comes from the first listed landmark, so this must run after setCurrentLandmarks
    // has loaded the category; the position is used only for an empty list, and one out of range
    // gives an empty title.
    const auto& landmarks = model_->landmarks();
    if (!landmarks.empty()) return QString::fromStdString(landmarks.front()._category().value_or(""));
    // A category without landmarks (the catalogue should have none) is titled by its own type.
    if (position >= 0 && position < static_cast<int>(categories_.size())) {
        return QString::fromStdString(categories_[static_cast<std::size_t>(position)]._type.value_or(""));
    }
    return {};
}

std::optional<QString> ContentView::moonModel(const char* name) const
{
    if (const auto file = resources_.find(name, "usdz")) return QString::fromStdString(file->string());
    return std::nullopt;
}

void ContentView::setMoonDocument(std::optional<QString>& document, preview::DocumentPreview& preview,
                                  std::optional<QString> file)
{
    // Optionals compare by value: a missing model requested twice does nothing the second time,
    // while a different file replaces the one shown.
    if (file == document) return;  // already shown: the preview stays as it is
    document = file;
    preview.setDocument(std::move(file));
}

void ContentView::applyMap(int position)
{
    // Only the coordinator and the planet's texture change here; chooseMap adds the sceneData
    // write and the refresh toggle, while the selectedMapEvent path does not.
    sceneCoordinator_->setSelectedMap(position);
    const auto& scene = sceneCoordinator_->scene();
    scene->planetMaterial->diffuse.setImage(scene->mapTexture(position));
}

void ContentView::toggleRefresh() { sceneGlobalModel_.toggleRefreshDataFlag(); }

// --- The sidebar menu's choosers ---

void ContentView::chooseCategory(int position)
{
    // The selection is cleared before the new landmarks load, so setCurrentLandmarks finds nothing
    // to show; categoryTitle then reads the new list.
    sceneCoordinator_->setCategorySelection(position);
    setSelection(std::nullopt);
    // The globe's deselection waits for the event loop and is tied to the coordinator as context,
    // so it is dropped if the coordinator is destroyed first.
    QTimer::singleShot(0, sceneCoordinator_.get(), [coordinator = sceneCoordinator_.get()] {
        coordinator->selectLandmarkIndex(-1);
    });
    setCurrentLandmarks(catalogue_.landmarksInCategory(position));
    setSelectedCategoryType(categoryTitle(position));
    sceneData_->selectedCategory = position;
    toggleRefresh();
}

void ContentView::chooseRow(int row)
{
    // A row for which landmarkAt returns null is ignored.
    if (const MarsLandmark* landmark = model_->landmarkAt(row)) setSelection(*landmark);
}

void ContentView::chooseLandmark(int categoryPosition, long landmarkIndex)
{
    // The category is loaded first, then the landmark is found by its catalogue index rather than
    // its row; if no listed landmark has that index, the category still switches and the selection
    // stays cleared.
    chooseCategory(categoryPosition);
    const std::vector<MarsLandmark>& listed = model_->landmarks();
    for (std::size_t row = 0; row < listed.size(); ++row) {
        if (listed[row]._index() == landmarkIndex) {
            chooseRow(static_cast<int>(row));
            return;
        }
    }
}

void ContentView::turnToPosition(const GlobeCoordinates& position) { sceneCoordinator_->turnToPosition(position); }

void ContentView::chooseMap(int position)
{
    applyMap(position);
    sceneData_->selectedMap = position;
    toggleRefresh();
}

// --- The window's command events ---

void ContentView::subscribeToEvents()
{
    // Each subscription is kept in subscriptions_, which the destructor clears before deleting the
    // views.
    app::SceneEventDispatcher& events = sceneData_->sceneEventDispatcher();
    subscriptions_.push_back(events.zoomInCommandEvent.subscribe([this] { sceneCoordinator_->zoomIn(); }));
    subscriptions_.push_back(events.zoomOutCommandEvent.subscribe([this] { sceneCoordinator_->zoomOut(); }));
    subscriptions_.push_back(events.defaultDistanceCommandEvent.subscribe([this] {
        // The default distance is read first and captured by value, so the edit sets only orbit
        // and leaves the other camera parameters unchanged.
        const float defaultOrbit = sceneCoordinator_->cameraDefaultZ();
        sceneCoordinator_->editCameraParameters([defaultOrbit](globe::SceneCameraParameters& c) { c.orbit = defaultOrbit; });
    }));
    subscriptions_.push_back(
        events.toggleInspectorCommandEvent.subscribe([this] { setInspectorOpened(!inspectorOpened()); }));
    subscriptions_.push_back(events.openPhobosCommandEvent.subscribe(
        [this] { setMoonDocument(phobosDocument_, *phobosPreview_, moonModel("Phobos")); }));
    subscriptions_.push_back(events.openDeimosCommandEvent.subscribe(
        [this] { setMoonDocument(deimosDocument_, *deimosPreview_, moonModel("Deimos")); }));
    subscriptions_.push_back(events.toggleRoverSitesCommandEvent.subscribe([this] { toggleRoverSites(); }));
    subscriptions_.push_back(
        events.toggleMeasureCommandEvent.subscribe([this] { measure_->setMeasuring(!measure_->isMeasuring()); }));
    subscriptions_.push_back(events.exportProfileCommandEvent.subscribe([this] { measure_->exportProfile(); }));
    subscriptions_.push_back(events.exportPathCommandEvent.subscribe([this] { measure_->exportPath(); }));
    subscriptions_.push_back(
        events.toggleDaylightCommandEvent.subscribe([this] { setDaylightShown(!daylightShown()); }));
    subscriptions_.push_back(events.toggleShowLabelsCommandEvent.subscribe([this] {
        // While the inspector sheet is open, the labels, map and category events return without
        // effect.
        if (sceneData_->inspectorSheetOpened) return;
        sceneCoordinator_->setSceneSelectedTag(!sceneCoordinator_->sceneSelectedTag());
    }));
    // Unlike the chooser, the event path leaves sceneData.selectedMap and the refresh flag to
    // the menu that sent it.
    subscriptions_.push_back(events.selectedMapEvent.subscribe([this](int position) {
        if (sceneData_->inspectorSheetOpened) return;
        applyMap(position);
    }));
    // Unlike the chooser, the event path does not deselect in the globe and does not toggle the
    // refresh flag.
    subscriptions_.push_back(events.selectedCategoryEvent.subscribe([this](int position) {
        if (sceneData_->inspectorSheetOpened) return;
        sceneCoordinator_->setCategorySelection(position);
        setCurrentLandmarks(catalogue_.landmarksInCategory(position));
        setSelectedCategoryType(categoryTitle(position));
        sceneData_->selectedCategory = position;
        // Here the selection is cleared last, after the new list is in, whereas chooseCategory
        // clears it before loading.
        setSelection(std::nullopt);
    }));
}

// --- Rover sites ---

std::vector<RoverSite> ContentView::catalogueRoverSites() const { return catalogue_.roverSites(); }

void ContentView::showRoverSite(const RoverSite& site)
{
    // The sites are switched on first, so roverSites() has a list to search; a site not in it is
    // not selected, but the globe still turns to it.
    if (!sceneCoordinator_->showsRoverSites()) toggleRoverSites();
    const std::vector<RoverSite>& shown = sceneCoordinator_->roverSites();
    const auto found = std::find(shown.begin(), shown.end(), site);
    if (found != shown.end()) sceneCoordinator_->selectRoverSite(long(found - shown.begin()));
    // The catalogue gives north latitude and east longitude in degrees; the helpers convert them
    // to the globe's convention.
    turnToPosition(GlobeCoordinates{globeLatitudeFromNorth(site.latitudeDeg), globeLongitudeFromEast(site.eastLongitudeDeg)});
}

void ContentView::toggleRoverSites()
{
    // The markers take the palette's highlight colour at the moment they are switched on, fully
    // opaque.
    const QColor accent = palette().color(QPalette::Highlight);
    const bool on = !sceneCoordinator_->showsRoverSites();
    sceneCoordinator_->setShowsRoverSites(
        on, scene::Color{float(accent.redF()), float(accent.greenF()), float(accent.blueF()), 1.0f});
    sceneData_->showsRoverSites = on;
    toggleRefresh();
}

// --- Daylight ---

void ContentView::setDaylightShown(bool shown)
{
    // The early return keeps a second show from creating a second clock and control.
    if (shown == daylightShown()) return;
    globe::MarsScene& scene = *sceneCoordinator_->scene();
    if (shown) {
        daylightClock_ = std::make_unique<DaylightClock>();
        const auto applySun = [this, &scene] {
            const marstime::SunPosition& sun = daylightClock_->sun();
            scene.showDaylight(sun.declination, sun.subsolarLongitudeWest);
        };
        // The clock is the sender, so resetting it when daylight is switched off also ends this
        // connection.
        connect(daylightClock_.get(), &DaylightClock::instantChanged, this, applySun);
        applySun();
        // Parented to the globe view so it shows over it; it is deleted before the clock it reads,
        // both here and in the destructor.
        daylightControl_ = new DaylightControl(*daylightClock_, &details_->marsView());
        daylightControl_->show();
    } else {
        // The control goes before the clock it was built on, and only then does the scene drop the
        // daylight.
        delete daylightControl_;
        daylightControl_ = nullptr;
        daylightClock_.reset();
        scene.hideDaylight();
    }
    sceneData_->daylightShown = shown;
    toggleRefresh();
}

// --- Reactions ---

void ContentView::connectCoordinator()
{
    // A rover site chosen on the globe shows in the inspector: beside the globe on a wide
    // window, in the sheet otherwise.
    connect(sceneCoordinator_.get(), &globe::SceneCoordinator::selectedRoverSiteChanged, this, [this] {
        // The signal also fires on deselection; only a newly chosen site opens the inspector.
        if (!sceneCoordinator_->selectedRoverSite()) return;
        if (details_->isWideLayout()) {
            setInspectorOpened(true);
        } else {
            setInspectorSheetOpened(true);
        }
    });
    connect(sceneCoordinator_.get(), &globe::SceneCoordinator::selectedLandmarkFlagChanged, this,
            &ContentView::sceneSelectionChanged);
    // Runs when the labels switch changes value, not for its initial value.
    connect(sceneCoordinator_.get(), &globe::SceneCoordinator::sceneSelectedTagChanged, this, [this](bool on) {
        if (on == lastSceneSelectedTag_) return;
        lastSceneSelectedTag_ = on;
        sceneData_->sceneSelectedTag = on;
        toggleRefresh();
    });
}

void ContentView::sceneSelectionChanged()
{
    const std::optional<MarsLandmark>& selection = selection_.get();
    // e is the list's selection as a catalogue index and f is the globe's; -1 on either side means
    // none.
    const long e = selection ? static_cast<long>(selection->_index()) : -1;
    const long f = sceneCoordinator_->selectedLandmarkIndex();
    // Equal values end the loop back from the globe, since each detail update asks the coordinator
    // to select the current landmark again.
    if (e == f) return;
    for (const MarsLandmark& landmark : model_->landmarks()) {
        if (landmark._index() == f) {
            setSelection(landmark);
            return;
        }
    }
    // No listed landmark has that number (f = −1 after a miss): the selection stays.
}

void ContentView::scheduleDetailUpdate()
{
    // One pending update at a time: if the selection and an inspector flag change in the same
    // event, the first call queues the update and the second returns here.
    if (detailUpdateScheduled_) return;
    detailUpdateScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before updating, so any change made during the update schedules a fresh one.
        detailUpdateScheduled_ = false;
        updateDetailContent();
    });
}

// The detail content is rebuilt when what it reads changes: the selection, the two inspector
// flags and the size class. Each rebuild with a landmark selected asks the globe to select it
// (again), after the current event.
void ContentView::updateDetailContent()
{
    updateInspectorButton();
    if (const std::optional<MarsLandmark>& selection = selection_.get()) sceneCoordinator_->selectLandmark(*selection);
}

void ContentView::updateInspectorButton()
{
    const bool regular = horizontalSizeClass_ == platform::ui::UserInterfaceSizeClass::regular;
    // The button shows whichever flag the size class uses, so it can change state after a size
    // class change without either flag changing.
    const bool on = regular ? inspectorOpened() : inspectorSheetOpened();
    const char* symbol = on ? "list.bullet.rectangle.fill" : "list.bullet.rectangle";
    const QIcon icon = platform::ui::Symbol(symbol).icon();
    inspectorButton_->setIcon(icon);
    // The symbol name is also kept as a property, which stays readable even when the icon is null.
    inspectorButton_->setProperty("symbolName", QString::fromLatin1(symbol));
    inspectorButton_->setText(QStringLiteral("Info"));
    // The text "Info" is seen only when no icon could be made.
    inspectorButton_->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    inspectorButton_->setChecked(on);
}

void ContentView::updateSizeClass()
{
    // Only the horizontal class is tracked; a change in the vertical class alone does nothing.
    const platform::ui::UserInterfaceSizeClass now = platform::ui::sizeClasses(*this).horizontal;
    if (now == horizontalSizeClass_) return;
    horizontalSizeClass_ = now;
    Q_EMIT horizontalSizeClassChanged();
    scheduleDetailUpdate();
}

void ContentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The base handler runs first, then the class is read from the new size.
    updateSizeClass();
}

bool ContentView::eventFilter(QObject* watched, QEvent* event)
{
    // Each time the detail column comes on screen (not when a minimised window is restored).
    if (watched == details_ && event->type() == QEvent::Show && !event->spontaneous()) {
        toggleRefresh();
    }
    // The event is never consumed, so the column still receives its Show.
    return QWidget::eventFilter(watched, event);
}

}  // namespace ui
