#pragma once
// The app's command set: the menu bar of every Areolux window and its keyboard shortcuts.
//
// It reaches the window that is active only through that window's SceneData (the focused-value
// channel): it reads the window's flags to title and enable its items, and sends the window's
// command events. Its two counters, selectedCategory and selectedMap, belong to the command set
// (one per app): they advance only through "Next Category" and "Next Map", wrap to 0, and are
// not read back from the windows.
//
// Menus (see menuBar()):
//   File  New Window, Close Window, Export Image…, Export Profile…, Export Path…, —,
//         Preferences..., —, About Areolux, Quit
//   Edit  Next Category, Next Map, —, Find Place…, Go to Position…
//   View  Show/Hide Sidebar, —, Category ▸, Map ▸, —, Zoom In, Zoom Out, Default Distance, —, Show/Hide Labels, Show/Hide Info,
//         Show Rover Sites (checkable), Show Daylight (checkable), Measure Distance (checkable), —,
//         Phobos 1:1000, Deimos 1:1000, —
// The menus keep their items whichever window is active: the items that act on an Areolux
// window are disabled while none is.
// There are no cut, copy, paste, undo, redo, import or help items; the exports are the globe's
// picture and the measured path's profile and shape.
//
// itemsChanged() asks every menu bar to rebuild: it is emitted on each write of
// refreshDataFlag and whenever the active Areolux window changes.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "app_state/event_subject.h"
#include "app/command_registry.h"

class MarsDataManager;

namespace app {
class FocusedSceneDataBinding;
class SceneData;
class SceneEventDispatcher;
class SceneGlobalModel;
}  // namespace app

namespace ui {

// What the command set asks of the app for the commands that are not about a window's scene.
struct AppCommandHandlers {
    std::function<void()> newWindow;
    std::function<void()> closeWindow;    // the active Areolux window
    std::function<void()> quit;
    std::function<void()> openSettings;   // "Preferences..." and the sidebar's "Settings"
    std::function<void()> showAbout;
    // The active Areolux window's sidebar: shown or hidden; std::nullopt when none is active.
    std::function<std::optional<bool>()> sidebarShown;
    std::function<void()> toggleSidebar;
    // The active Areolux window's place commands.
    std::function<void()> findPlace;
    std::function<void()> goToPosition;
    std::function<void()> exportImage;
    // The active Areolux window's category and map, chosen as its sidebar's menu chooses them.
    std::function<void(int position)> chooseCategory;
    std::function<void(int position)> chooseMap;
};

// One menu of the bar. Its entries never change with focus: a command that needs an active
// Areolux window is disabled while there is none.
enum class ChoiceList { none, category, map };
struct MenuEntry {
    std::string commandId;  // empty: a divider (or a submenu of choices)
    ChoiceList choices = ChoiceList::none;  // a submenu listing these choices
};
// One choice of a choices submenu: what it reads and its position in the catalogue's list.
struct MenuChoice {
    QString title;
    int position = 0;
};
struct MenuSpec {
    QString title;  // with its mnemonic, "&File"
    std::vector<MenuEntry> entries;
};

class MainCommands : public QObject {
    Q_OBJECT
public:
    // Reads the map and category lists through `catalogue`, sets both counters to 0 and then, if
    // an Areolux window is active already, takes its selectedMap.
    MainCommands(app::SceneGlobalModel& model, app::FocusedSceneDataBinding& focused, MarsDataManager& catalogue,
                 AppCommandHandlers handlers, QObject* parent = nullptr);

    const CommandRegistry& registry() const { return registry_; }
    std::vector<MenuSpec> menuBar() const;

    int selectedCategory() const { return selectedCategory_; }
    int selectedMap() const { return selectedMap_; }

    // The choices of View > Category and View > Map: those of the sidebar's menu (a map without
    // a display text has none). Choosing one does as the sidebar does; the step counters of
    // Next Category and Next Map stay where they are.
    const std::vector<MenuChoice>& choices(ChoiceList list) const;
    // The active window's choice in `list`; none without an active Areolux window.
    std::optional<int> chosen(ChoiceList list) const;
    void choose(ChoiceList list, int position);

    // The step commands (also what the menu items do).
    void nextCategory();
    void nextMap();

Q_SIGNALS:
    void itemsChanged();

private:
    app::SceneData* focused() const;
    void registerCommands();
    // Sends on the active window's dispatcher, if there is one.
    void send(const std::function<void(app::SceneData&)>& publish) const;
    // A step command: the position after `counter`, written to the active window's `field` and
    // sent as `event`; returns it (the counter's new value).
    int step(int counter, int count, int app::SceneData::*field,
             app::EventSubject<int> app::SceneEventDispatcher::*event) const;

    app::SceneGlobalModel& model_;
    app::FocusedSceneDataBinding& focused_;
    AppCommandHandlers handlers_;
    CommandRegistry registry_;
    int selectedMap_ = 0;
    int mapCount_ = 0;
    int selectedCategory_ = 0;
    int categoryCount_ = 0;
    std::vector<MenuChoice> categoryChoices_;
    std::vector<MenuChoice> mapChoices_;
};

// The command ids, for tests and for the views that trigger a command themselves.
namespace command_id {
inline constexpr const char* newWindow = "window.new";
inline constexpr const char* closeWindow = "window.close";
inline constexpr const char* preferences = "app.preferences";
inline constexpr const char* about = "app.about";
inline constexpr const char* quit = "app.quit";
inline constexpr const char* nextCategory = "scene.nextCategory";
inline constexpr const char* nextMap = "scene.nextMap";
inline constexpr const char* toggleSidebar = "window.toggleSidebar";
inline constexpr const char* zoomIn = "scene.zoomIn";
inline constexpr const char* zoomOut = "scene.zoomOut";
inline constexpr const char* defaultDistance = "scene.defaultDistance";
inline constexpr const char* toggleLabels = "scene.toggleLabels";
inline constexpr const char* toggleInfo = "scene.toggleInfo";
inline constexpr const char* phobos = "scene.phobos";
inline constexpr const char* deimos = "scene.deimos";
inline constexpr const char* findPlace = "place.find";
inline constexpr const char* goToPosition = "place.goToPosition";
inline constexpr const char* exportImage = "globe.exportImage";
inline constexpr const char* toggleRoverSites = "scene.toggleRoverSites";
inline constexpr const char* toggleDaylight = "scene.toggleDaylight";
inline constexpr const char* toggleMeasure = "scene.toggleMeasure";
inline constexpr const char* exportProfile = "measure.exportProfile";
inline constexpr const char* exportPath = "measure.exportPath";
}  // namespace command_id

}  // namespace ui
