/*
 * Builds the application's command table and menu layout, and carries out the commands that act on
 * the focused window's scene data. The constructor reads the catalogue's maps and categories once
 * for the menus' choice lists and counts, then registers every command. Titles and enabled and
 * checked states are closures read when the menus are rebuilt, which itemsChanged announces when
 * the refresh flag or the focused window changes. Scene actions go through send(), which does
 * nothing without a focused window; the others call the handlers passed in.
 */
#include "app/main_commands.h"

#include "app_state/focused_scene_data_binding.h"
#include "app_state/scene_data.h"
#include "app_state/scene_global_model.h"
#include "catalogue/mars_data_manager.h"

namespace ui {
namespace {

// Makes one single-key sequence per combination, so one command can answer to several alternative
// shortcuts.
QList<QKeySequence> keys(std::initializer_list<QKeyCombination> combinations)
{
    QList<QKeySequence> list;
    for (const QKeyCombination& c : combinations) list.append(QKeySequence(c));
    return list;
}

constexpr Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;

// The position after `current` in a list of `count`, wrapping to 0 (also for an empty list).
int stepped(int current, int count) { return current + 1 < count ? current + 1 : 0; }

}  // namespace

// handlers is moved in; any of its functions may be empty, and the commands below test before
// calling.
MainCommands::MainCommands(app::SceneGlobalModel& model, app::FocusedSceneDataBinding& focused,
                           MarsDataManager& catalogue, AppCommandHandlers handlers, QObject* parent)
    : QObject(parent), model_(model), focused_(focused), handlers_(std::move(handlers))
{
    // Read once here; the counts and choice lists stay as built afterwards.
    const std::vector<MarsMap> maps = catalogue.fetchMaps(MarsDataManager::mapsStatement);
    const std::vector<MarsCategory> categories = catalogue.fetchCategories(MarsDataManager::categoriesStatement);
    mapCount_ = static_cast<int>(maps.size());
    categoryCount_ = static_cast<int>(categories.size());
    // Every category gets a choice, even one without a display text, whose title is then empty;
    // the choice's position is its row in the catalogue.
    for (int i = 0; i < categoryCount_; ++i) {
        categoryChoices_.push_back(
            {QString::fromStdString(categories[std::size_t(i)]._displayType.value_or(std::string())), i});
    }
    // Maps without a display text are left out, but the others keep their catalogue position, e.g.
    // maps 0, 2 and 3 with text give choices 0, 2 and 3 while mapCount_ stays 4.
    for (int i = 0; i < mapCount_; ++i) {
        if (const auto& text = maps[std::size_t(i)]._displayType) mapChoices_.push_back({QString::fromStdString(*text), i});
    }
    // Both counters start at 0; the map counter then takes the focused window's selectedMap if
    // there is a window, while the category counter stays at 0.
    selectedMap_ = 0;
    selectedCategory_ = 0;
    if (app::SceneData* data = focused_.value()) {
        selectedMap_ = data->selectedMap;
    }
    registerCommands();
    // The zoom titles read refreshDataFlag and most others read the focused window, so either
    // change announces itemsChanged.
    connect(&model_, &app::SceneGlobalModel::refreshDataFlagChanged, this, &MainCommands::itemsChanged);
    connect(&focused_, &app::FocusedSceneDataBinding::valueChanged, this, &MainCommands::itemsChanged);
}

app::SceneData* MainCommands::focused() const { return focused_.value(); }

// The one route from a command to a window's data: without a focused window the command does
// nothing.
void MainCommands::send(const std::function<void(app::SceneData&)>& publish) const
{
    if (app::SceneData* data = focused()) publish(*data);
}

const std::vector<MenuChoice>& MainCommands::choices(ChoiceList list) const
{
    // A static empty list, so that ChoiceList::none can be answered by reference.
    static const std::vector<MenuChoice> none;
    return list == ChoiceList::category ? categoryChoices_ : list == ChoiceList::map ? mapChoices_ : none;
}

std::optional<int> MainCommands::chosen(ChoiceList list) const
{
    const app::SceneData* data = focused();
    // Nothing is chosen without a focused window or for ChoiceList::none.
    if (!data || list == ChoiceList::none) return std::nullopt;
    return list == ChoiceList::category ? data->selectedCategory : data->selectedMap;
}

void MainCommands::choose(ChoiceList list, int position)
{
    // For ChoiceList::none this picks chooseMap, but the test below keeps it from being called.
    const auto& handler = list == ChoiceList::category ? handlers_.chooseCategory : handlers_.chooseMap;
    if (list != ChoiceList::none && handler && focused()) handler(position);
}

void MainCommands::nextCategory()
{
    // Steps the commands' own counter, not the window's selectedCategory, so the next step
    // continues from the last Next Category.
    selectedCategory_ = step(selectedCategory_, categoryCount_, &app::SceneData::selectedCategory,
                             &app::SceneEventDispatcher::selectedCategoryEvent);
}

void MainCommands::nextMap()
{
    selectedMap_ = step(selectedMap_, mapCount_, &app::SceneData::selectedMap, &app::SceneEventDispatcher::selectedMapEvent);
}

// Shared by both Next commands: the data member and the dispatcher's event come as member
// pointers, so one body writes the field and announces it.
int MainCommands::step(int counter, int count, int app::SceneData::*field,
                       app::EventSubject<int> app::SceneEventDispatcher::*event) const
{
    // E.g. counter 2 of 3 gives 0, counter 0 of 3 gives 1, and an empty list gives 0.
    const int next = stepped(counter, count);
    // The field is written before the event is sent, so listeners that read the data see the new
    // value.
    send([&](app::SceneData& data) {
        data.*field = next;
        (data.sceneEventDispatcher().*event).send(next);
    });
    // Returned even without a focused window, so the counter advances then too.
    return next;
}

void MainCommands::registerCommands()
{
    // fixed() makes a title closure that returns the same text each time.
    const auto fixed = [](const char* text) { return [t = QString::fromUtf8(text)] { return t; }; };
    const auto windowActive = [this] { return focused() != nullptr; };
    // Commands behind this test are off without a window and while its inspector sheet is open.
    const auto sheetClosed = [this] { return focused() && !focused()->inspectorSheetOpened; };
    // Wraps a handler that may be empty into an action that then does nothing.
    const auto call = [](const std::function<void()>& f) { return [f] { if (f) f(); }; };
    // The fields in declaration order; the last two are often left out.
    struct Fields {
        std::string id;
        CommandScope scope;
        std::function<QString()> title;
        QList<QKeySequence> shortcuts;
        std::function<bool()> enabled;
        std::function<void()> action;
        QString shortcutDescription = {};
        QString listName = {};
        std::function<bool()> checked = {};
    };
    // Copies each Fields value into a Command. Fields lets the calls below leave out the trailing
    // members.
    const auto add = [this](Fields f) {
        Command command;
        command.id = std::move(f.id);
        command.scope = f.scope;
        command.title = std::move(f.title);
        command.shortcuts = std::move(f.shortcuts);
        command.enabled = std::move(f.enabled);
        command.action = std::move(f.action);
        command.shortcutDescription = std::move(f.shortcutDescription);
        command.listName = std::move(f.listName);
        command.checked = std::move(f.checked);
        registry_.add(std::move(command));
    };

    // File
    add({command_id::newWindow, CommandScope::window, fixed("New Window"),
                   {QKeySequence(Qt::ControlModifier | Qt::Key_N)}, nullptr, call(handlers_.newWindow)});
    // Close Window needs a focused window, while New Window, Preferences, About and Quit pass no
    // enabled test.
    add({command_id::closeWindow, CommandScope::window, fixed("Close Window"),
                   {QKeySequence(Qt::ControlModifier | Qt::Key_W)}, windowActive, call(handlers_.closeWindow)});
    add({command_id::preferences, CommandScope::window, fixed("Preferences..."),
                   keys({ctrlAlt | Qt::Key_Comma, Qt::ControlModifier | Qt::Key_Comma}), nullptr, call(handlers_.openSettings)});
    add({command_id::about, CommandScope::window, fixed("About Areolux"), {}, nullptr,
                   call(handlers_.showAbout)});
    add({command_id::quit, CommandScope::window, fixed("Quit"),
                   {QKeySequence(Qt::ControlModifier | Qt::Key_Q)}, nullptr, call(handlers_.quit)});

    // Edit
    add({command_id::nextCategory, CommandScope::window, fixed("Next Category"),
                   keys({ctrlShift | Qt::Key_C}), sheetClosed, [this] { nextCategory(); }});
    add({command_id::nextMap, CommandScope::window, fixed("Next Map"), keys({ctrlShift | Qt::Key_M}),
                   sheetClosed, [this] { nextMap(); }});

    // View. The sidebar follows the desktop's convention (F9) rather than a letter key.
    add({command_id::toggleSidebar, CommandScope::window,
                   [this] {
                       // Without a handler or an answer, the title takes the sidebar as shown and
                       // reads Hide Sidebar; the enabled test below then keeps the command off.
                       const auto shown = handlers_.sidebarShown ? handlers_.sidebarShown() : std::nullopt;
                       return shown.value_or(true) ? QStringLiteral("Hide Sidebar") : QStringLiteral("Show Sidebar");
                   },
                   {QKeySequence(Qt::Key_F9)},
                   [this] { return handlers_.sidebarShown && handlers_.sidebarShown().has_value(); },
                   call(handlers_.toggleSidebar), {}, QStringLiteral("Show/Hide Sidebar")});
    // The zoom titles carry a trailing blank while refreshDataFlag is false: reading the flag here
    // is what ties the menu's rebuilding to it.
    add({command_id::zoomIn, CommandScope::window,
                   [this] { return model_.refreshDataFlag() ? QStringLiteral("Zoom In") : QStringLiteral("Zoom In "); },
                   // Beside the shifted keys, the desktop's own: Ctrl++ (Ctrl+= unshifted) and Ctrl+-.
                   keys({ctrlShift | Qt::Key_Equal, ctrlShift | Qt::Key_Plus, Qt::ControlModifier | Qt::Key_Plus,
                         Qt::ControlModifier | Qt::Key_Equal}),
                   windowActive,
                   [this] { send([](app::SceneData& d) { d.sceneEventDispatcher().zoomInCommandEvent.send(); }); }});
    // The same flag-dependent title as Zoom In, with Ctrl+- beside the shifted keys.
    add({command_id::zoomOut, CommandScope::window,
                   [this] { return model_.refreshDataFlag() ? QStringLiteral("Zoom Out") : QStringLiteral("Zoom Out "); },
                   keys({ctrlShift | Qt::Key_Minus, ctrlShift | Qt::Key_Underscore, Qt::ControlModifier | Qt::Key_Minus}),
                   windowActive,
                   [this] { send([](app::SceneData& d) { d.sceneEventDispatcher().zoomOutCommandEvent.send(); }); }});
    add({command_id::defaultDistance, CommandScope::window, fixed("Default Distance"),
         keys({Qt::ControlModifier | Qt::Key_0}), windowActive,
         [this] { send([](app::SceneData& d) { d.sceneEventDispatcher().defaultDistanceCommandEvent.send(); }); }});
    // The title follows the focused window's sceneSelectedTag and reads Show Labels without a
    // window.
    add({command_id::toggleLabels, CommandScope::window,
                   [this] {
                       return focused() && focused()->sceneSelectedTag ? QStringLiteral("Hide Labels")
                                                                       : QStringLiteral("Show Labels");
                   },
                   keys({ctrlShift | Qt::Key_L}), sheetClosed,
                   [this] { send([](app::SceneData& d) { d.sceneEventDispatcher().toggleShowLabelsCommandEvent.send(); }); },
                   {}, QStringLiteral("Show/Hide Labels")});
    add({command_id::toggleInfo, CommandScope::window,
                   [this] {
                       return focused() && focused()->inspectorOpened ? QStringLiteral("Hide Info")
                                                                      : QStringLiteral("Show Info");
                   },
                   keys({ctrlShift | Qt::Key_I}), windowActive,
                   [this] { send([](app::SceneData& d) { d.sceneEventDispatcher().toggleInspectorCommandEvent.send(); }); },
                   {}, QStringLiteral("Show/Hide Info")});
    // A fixed title with a checked closure: the menu shows showsRoverSites as a tick instead of
    // changing its words.
    add({command_id::toggleRoverSites, CommandScope::window, fixed("Show Rover Sites"), keys({ctrlShift | Qt::Key_R}),
         windowActive,
         [this] { send([](app::SceneData& d) { d.sceneEventDispatcher().toggleRoverSitesCommandEvent.send(); }); },
         {}, {}, [this] { return focused() && focused()->showsRoverSites; }});
    add({command_id::phobos, CommandScope::window, fixed("Phobos 1:1000"), keys({ctrlShift | Qt::Key_P}),
                   windowActive,
                   [this] { send([](app::SceneData& d) { d.sceneEventDispatcher().openPhobosCommandEvent.send(); }); }});
    add({command_id::deimos, CommandScope::window, fixed("Deimos 1:1000"), keys({ctrlShift | Qt::Key_D}),
                   windowActive,
                   [this] { send([](app::SceneData& d) { d.sceneEventDispatcher().openDeimosCommandEvent.send(); }); }});
    add({command_id::toggleDaylight, CommandScope::window, fixed("Show Daylight"), keys({ctrlShift | Qt::Key_T}),
         windowActive,
         [this] { send([](app::SceneData& d) { d.sceneEventDispatcher().toggleDaylightCommandEvent.send(); }); },
         {}, {}, [this] { return focused() && focused()->daylightShown; }});

    // Measuring: Ctrl+M takes no letter from the landmark list's type-ahead.
    add({command_id::toggleMeasure, CommandScope::window, fixed("Measure Distance"),
         {QKeySequence(Qt::ControlModifier | Qt::Key_M)}, windowActive,
         [this] { send([](app::SceneData& d) { d.sceneEventDispatcher().toggleMeasureCommandEvent.send(); }); },
         {}, {}, [this] { return focused() && focused()->measuring; }});
    // Enabled only while the focused window reports canExportProfile; it has no shortcut.
    add({command_id::exportProfile, CommandScope::window, fixed("Export Profile…"), {},
         [this] { return focused() && focused()->canExportProfile; },
         [this] { send([](app::SceneData& d) { d.sceneEventDispatcher().exportProfileCommandEvent.send(); }); }});
    add({command_id::exportPath, CommandScope::window, fixed("Export Path…"), {},
         [this] { return focused() && focused()->canExportPath; },
         [this] { send([](app::SceneData& d) { d.sceneEventDispatcher().exportPathCommandEvent.send(); }); }});

    // Places: the active window's Find window, position dialog and picture export.
    add({command_id::findPlace, CommandScope::window, fixed("Find Place…"),
         {QKeySequence(Qt::ControlModifier | Qt::Key_F)}, windowActive, call(handlers_.findPlace)});
    // Like Find Place, this goes to an application handler rather than to the scene data.
    add({command_id::goToPosition, CommandScope::window, fixed("Go to Position…"),
         {QKeySequence(Qt::ControlModifier | Qt::Key_G)}, windowActive, call(handlers_.goToPosition)});
    add({command_id::exportImage, CommandScope::window, fixed("Export Image…"),
         {QKeySequence(Qt::ControlModifier | Qt::Key_E)}, windowActive, call(handlers_.exportImage)});

    // Keys of the globe while it has the keyboard focus (carried out by the globe view).
    add({"globe.turn", CommandScope::globe, fixed("Turn the Globe"),
                   {QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_Up),
                    QKeySequence(Qt::Key_Down)},
                   nullptr, nullptr, QStringLiteral("Arrow keys")});
    // Globe-scope entries have neither an enabled test nor an action: they list keys that the
    // globe view handles itself.
    add({"globe.zoomIn", CommandScope::globe, fixed("Zoom In"),
                   {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)}, nullptr, nullptr});
    add({"globe.zoomOut", CommandScope::globe, fixed("Zoom Out"), {QKeySequence(Qt::Key_Minus)}, nullptr,
                   nullptr});
    add({"globe.defaultDistance", CommandScope::globe, fixed("Default Distance"),
                   {QKeySequence(Qt::Key_Home)}, nullptr, nullptr});
    // The pointer's part, listed beside the keys (carried out by the globe view).
    add({"globe.drag", CommandScope::globe, fixed("Turn the Globe"), {}, nullptr, nullptr,
         QStringLiteral("Drag")});
    // Pointer gestures have no key sequence; the shortcutDescription text is what lists them.
    add({"globe.wheel", CommandScope::globe, fixed("Zoom In or Out"), {}, nullptr, nullptr,
         QStringLiteral("Mouse wheel or pinch")});
    add({"globe.pick", CommandScope::globe, fixed("Select a Landmark"), {}, nullptr, nullptr,
         QStringLiteral("Click its dot")});
    add({"globe.doubleClick", CommandScope::globe, fixed("Default Distance"), {}, nullptr, nullptr,
         QStringLiteral("Double-click")});
    // While measuring, the globe's pointer and keys lay the path.
    add({"measure.addPoint", CommandScope::globe, fixed("Add a Point (measuring)"), {}, nullptr, nullptr,
         QStringLiteral("Click; drag a point to move it")});
    add({"measure.removeLast", CommandScope::globe, fixed("Remove the Last Point (measuring)"),
         {QKeySequence(Qt::Key_Backspace)}, nullptr, nullptr});
    // Both Return and the keypad's Enter close the path.
    add({"measure.closePath", CommandScope::globe, fixed("Close the Path into an Area (measuring)"),
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, nullptr, nullptr,
         QStringLiteral("Enter or double-click")});
    add({"measure.leave", CommandScope::globe, fixed("Stop Measuring"), {QKeySequence(Qt::Key_Escape)}, nullptr,
         nullptr});

    // Keys of the landmark list while it has the keyboard focus; every move selects.
    add({"list.previousNext", CommandScope::landmarkList, fixed("Previous or Next Landmark"),
                   {QKeySequence(Qt::Key_Up), QKeySequence(Qt::Key_Down)}, nullptr, nullptr});
    add({"list.page", CommandScope::landmarkList, fixed("Page Up or Down"),
                   {QKeySequence(Qt::Key_PageUp), QKeySequence(Qt::Key_PageDown)}, nullptr, nullptr});
    add({"list.firstLast", CommandScope::landmarkList, fixed("First or Last Landmark"),
                   {QKeySequence(Qt::Key_Home), QKeySequence(Qt::Key_End)}, nullptr, nullptr});
    // Type-ahead has no fixed keys, so only its description lists it.
    add({"list.typeAhead", CommandScope::landmarkList, fixed("Go to a Landmark by Name"), {}, nullptr,
                   nullptr, QStringLiteral("Type the first letters")});
}

// Each MenuSpec pairs a title, with & marking its mnemonic letter, with its entries. An entry with
// an id names a registered command, E{} carries no id, and E{{}, ChoiceList::...} carries a choice
// list in place of a command.
std::vector<MenuSpec> MainCommands::menuBar() const
{
    using E = MenuEntry;
    // Only window-scope ids appear here; the globe and list entries registered above are placed in
    // no menu.
    return {
        {QStringLiteral("&File"),
         {{E{command_id::newWindow}, E{command_id::closeWindow}, E{command_id::exportImage},
           E{command_id::exportProfile}, E{command_id::exportPath}, E{}, E{command_id::preferences}, E{},
           E{command_id::about}, E{command_id::quit}}}},
        {QStringLiteral("&Edit"),
         {{E{command_id::nextCategory}, E{command_id::nextMap}, E{}, E{command_id::findPlace},
           E{command_id::goToPosition}}}},
        {QStringLiteral("&View"),
         {{E{command_id::toggleSidebar}, E{}, E{{}, ChoiceList::category}, E{{}, ChoiceList::map}, E{}, E{command_id::zoomIn}, E{command_id::zoomOut}, E{command_id::defaultDistance}, E{},
           E{command_id::toggleLabels}, E{command_id::toggleInfo}, E{command_id::toggleRoverSites},
           E{command_id::toggleDaylight}, E{command_id::toggleMeasure}, E{}, E{command_id::phobos}, E{command_id::deimos}, E{}}}},
    };
}

}  // namespace ui
