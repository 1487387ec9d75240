// Areolux windows as a user meets them: real windows under a virtual X server, driven by typed
// keys and mouse clicks, on a five-category catalogue.

#include "app_test_fixture.h"
#include "window_steps.h"

#include "app_state/scene_data.h"
#include "globe/scene_coordinator.h"
#include "app/details_scene_view.h"
#include "globe/view/mars_view.h"
#include "globe_points.h"
#include "preview/document_preview.h"
#include "platform/scene/gl/scene_view.h"
#include "platform/ui/sheet.h"
#include "ui/inspector_view.h"
#include "app/areolux_window.h"
#include "app/command_menu_bar.h"
#include "app/content_view.h"
#include "app/landmark_list_model.h"
#include "app/landmark_list_view.h"
#include "app/main_commands.h"
#include "app/settings_window.h"
#include "view_test_support.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using ui::AreoluxWindow;
using ui::ContentView;
namespace id = ui::command_id;

using app_test::activate;
using app_test::globeReady;
using app_test::settle;
using app_test::type;

// Most window commands in these tests are bound to Ctrl+Shift plus a key.
constexpr auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// What a user sees of one command in the menu bar: shown, clickable, and its text.
struct MenuItem {
    bool visible;
    bool enabled;
    QString title;
};

// Looks up the command's action in this window's menu bar. It counts as visible only when a
// top-level menu that directly holds it is visible too; an action nested in a submenu is not found
// that way and reads as not visible.
MenuItem item(AreoluxWindow* window, const char* commandId)
{
    QAction* action = window->commandMenuBar().action(commandId);
    // A command with no action in this bar reads as hidden, disabled and untitled.
    if (!action) return {false, false, {}};
    const bool menuVisible = [&] {
        for (QAction* top : window->menuBar()->actions()) {
            // The first top-level menu holding the action decides whether it is visible.
            if (top->menu() && top->menu()->actions().contains(action)) return top->isVisible();
        }
        return false;
    }();
    return {menuVisible && action->isVisible(), action->isEnabled(), action->text()};
}

using AppWindowTest = app_test::WindowTest;

// --- Start-up, the refresh flag and the zoom titles ---

TEST_F(AppWindowTest, TheWindowStartsAsTheFactoryAndTheMainViewDefineIt)
{
    // The window is named by its detail title: the shown category until a landmark is selected.
    EXPECT_EQ(content().detailsSceneView().title(), "IMPACT CRATERS");
    // The window title is the detail title followed by " — Areolux".
    EXPECT_EQ(window_->windowTitle(), QString::fromUtf8("IMPACT CRATERS — Areolux"));
    EXPECT_EQ(content().sidebarTitle(), "CRATERS");  // the literal, not the first category's text
    EXPECT_EQ(content().titleLabel().text(), "CRATERS");
    // Four rows: the fixture's four craters, the landmarks of category position 0.
    EXPECT_EQ(content().currentLandmarks().size(), 4u);
    EXPECT_EQ(content().categories().size(), 5u);
    EXPECT_EQ(content().maps().size(), 3u);
    EXPECT_FALSE(content().selection().has_value());
    EXPECT_FALSE(content().inspectorOpened());
    EXPECT_FALSE(content().inspectorSheetOpened());
    EXPECT_FALSE(content().phobosDocument().has_value());
    EXPECT_FALSE(content().sceneId().has_value());
    // The window's scene data starts with the same values as a SceneData built from "test",
    // "test".
    EXPECT_EQ(content().sceneData().name(), "test");
    EXPECT_EQ(coordinator().categorySelection(), 0);
    // The focused scene data is this window's own, because it is the active window.
    EXPECT_EQ(fixture_.app().focusedSceneData().value(), &content().sceneData());
    // The sidebar is laid out no narrower than its minimum, and that minimum is set on the widget
    // itself.
    EXPECT_GE(content().findChild<QWidget*>("sidebar")->width(), ContentView::sidebarMinimumWidth);
    EXPECT_EQ(content().findChild<QWidget*>("sidebar")->minimumWidth(), ContentView::sidebarMinimumWidth);
}

TEST(AppStartUp, ZoomTitlesCarryABlankUntilTheFirstWindowTogglesTheFlag)
{
    // A fixture of its own, with no window yet, so the test can look at the titles before the
    // first start.
    app_test::FiveCategoryApp fixture;
    app::AreoluxApp& app = fixture.app();
    // Before any window: the flag is false, so the zoom titles read with a trailing blank.
    ui::MainCommands& commands = app.commands();
    EXPECT_FALSE(app.sceneGlobalModel().refreshDataFlag());
    // While the flag is false each zoom title carries a trailing blank.
    EXPECT_EQ(commands.registry().find(id::zoomIn)->currentTitle(), "Zoom In ");
    EXPECT_EQ(commands.registry().find(id::zoomOut)->currentTitle(), "Zoom Out ");

    // The first window's detail column coming on screen toggles it once.
    QSignalSpy toggles(&app.sceneGlobalModel(), &app::SceneGlobalModel::refreshDataFlagChanged);
    // start opens the first window; activating it puts its detail column on screen.
    AreoluxWindow* window = app.start();
    ASSERT_TRUE(activate(app, window));
    // Exactly one toggle, so the flag is now true and the blank is gone.
    EXPECT_EQ(toggles.count(), 1);
    EXPECT_EQ(item(window, id::zoomIn).title, "Zoom In");
    EXPECT_EQ(item(window, id::zoomOut).title, "Zoom Out");

    // Every further toggle alternates the spelling.
    type(Qt::Key_L, ctrlShift);  // labels on: one toggle
    EXPECT_EQ(item(window, id::zoomIn).title, "Zoom In ");
    EXPECT_EQ(item(window, id::toggleLabels).title, "Hide Labels");
    type(Qt::Key_L, ctrlShift);
    EXPECT_EQ(item(window, id::zoomIn).title, "Zoom In");
    EXPECT_EQ(item(window, id::toggleLabels).title, "Show Labels");
    // Closes the windows and the app while the fixture is still intact.
    fixture.reset();
}

// --- Two windows, and none ---

TEST_F(AppWindowTest, TwoWindowsKeepTheirOwnStateAndTheMenuActsOnTheActiveOne)
{
    // window_ stays the first window, so content() still means its view; b is the second.
    AreoluxWindow* second = fixture_.app().openWindow();
    ASSERT_TRUE(activate(fixture_.app(), second));
    ContentView& a = content();
    ContentView& b = second->contentView();
    // Each window owns its scene data and its coordinator.
    EXPECT_NE(&a.sceneData(), &b.sceneData());
    // The two scene data differ by their generated ids.
    EXPECT_FALSE(a.sceneData() == b.sceneData());
    EXPECT_NE(&a.sceneCoordinator(), &b.sceneCoordinator());
    EXPECT_EQ(fixture_.app().focusedSceneData().value(), &b.sceneData());

    // Both keys go to the active window b: labels on, then one zoom-in step, 30 to 29.
    type(Qt::Key_L, ctrlShift);
    type(Qt::Key_Equal, ctrlShift);
    EXPECT_TRUE(b.sceneCoordinator().sceneSelectedTag());
    EXPECT_TRUE(b.sceneData().sceneSelectedTag);
    EXPECT_FLOAT_EQ(b.sceneCoordinator().cameraParameters().orbit, 29);
    EXPECT_FALSE(a.sceneCoordinator().sceneSelectedTag());
    EXPECT_FALSE(a.sceneData().sceneSelectedTag);
    // a keeps the starting orbit of 30 and labels off.
    EXPECT_FLOAT_EQ(a.sceneCoordinator().cameraParameters().orbit, 30);

    // Back to the first window: its own menu titles, its own state.
    ASSERT_TRUE(activate(fixture_.app(), window_));
    EXPECT_EQ(fixture_.app().focusedSceneData().value(), &a.sceneData());
    // Both bars read "Show Labels" because the now active window a has its labels off; the second
    // window's own labels are on.
    EXPECT_EQ(item(window_, id::toggleLabels).title, "Show Labels");
    EXPECT_EQ(item(second, id::toggleLabels).title, "Show Labels");  // every bar shows the active window
    type(Qt::Key_I, ctrlShift);
    EXPECT_TRUE(a.inspectorOpened());
    EXPECT_FALSE(b.inspectorOpened());
    EXPECT_EQ(item(window_, id::toggleInfo).title, "Hide Info");
}

TEST_F(AppWindowTest, WithNoAreoluxWindowActiveTheMenusStayAndOnlyTheAppItemsAreEnabled)
{
    // Top-level menus that are visible, by their text.
    const auto menuTitles = [&] {
        QStringList menus;
        for (QAction* top : window_->menuBar()->actions()) {
            if (top->isVisible()) menus << top->text();
        }
        return menus;
    };
    // Visible items of every top menu, trimmed so that the zoom titles' trailing blank, which
    // follows the refresh flag, cannot make the lists differ.
    const auto everyItem = [&] {
        QStringList titles;
        for (QAction* top : window_->menuBar()->actions()) {
            for (QAction* a : top->menu()->actions()) {
                if (a->isVisible() && !a->isSeparator()) titles << a->text().trimmed();
            }
        }
        return titles;
    };
    // Taken while window_ is active, to compare against the list with no Areolux window active.
    const QStringList itemsWhileActive = everyItem();

    ui::SettingsWindow* settings = fixture_.app().openSettings();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings, 5000));
    settle();
    // With the settings window active, there is no focused scene data.
    EXPECT_EQ(fixture_.app().focusedSceneData().value(), nullptr);
    // A window's menus do not change with focus: every item stays, those that act on a window
    // are disabled.
    EXPECT_EQ(menuTitles(), (QStringList{"&File", "&Edit", "&View"}));
    EXPECT_EQ(everyItem(), itemsWhileActive);
    // The commands that act on a window: still shown, but disabled.
    for (const char* disabled : {id::closeWindow, id::exportImage, id::nextCategory, id::nextMap, id::findPlace,
                                 id::goToPosition, id::toggleSidebar, id::zoomIn, id::zoomOut, id::defaultDistance,
                                 id::toggleLabels,
                                 id::toggleInfo, id::toggleRoverSites, id::toggleDaylight, id::phobos, id::deimos}) {
        const MenuItem shown = item(window_, disabled);
        EXPECT_TRUE(shown.visible) << disabled;
        EXPECT_FALSE(shown.enabled) << disabled;
    }
    // The app-wide commands stay shown and enabled.
    for (const char* enabled : {id::newWindow, id::preferences, id::about, id::quit}) {
        const MenuItem shown = item(window_, enabled);
        EXPECT_TRUE(shown.visible && shown.enabled) << enabled;
    }
    EXPECT_EQ(item(window_, id::preferences).title, "Preferences...");

    // Activating window_ again enables the window commands.
    ASSERT_TRUE(activate(fixture_.app(), window_));
    EXPECT_EQ(menuTitles(), (QStringList{"&File", "&Edit", "&View"}));
    EXPECT_TRUE(item(window_, id::nextCategory).enabled);
    EXPECT_TRUE(item(window_, id::zoomIn).enabled);
}

TEST_F(AppWindowTest, TheStandardEditItemsAreAbsent)
{
    // Top menu texts and their items, trimmed; the Category and Map submenus appear as items of
    // View.
    QStringList titles;
    for (QAction* top : window_->menuBar()->actions()) {
        if (!top->menu()) continue;
        titles << top->text();
        for (QAction* a : top->menu()->actions()) {
            if (!a->isSeparator()) titles << a->text().trimmed();
        }
    }
    for (const char* absent : {"Cut", "Copy", "Paste", "Undo", "Redo", "Import", "Export", "&Help", "Help"}) {
        EXPECT_FALSE(titles.contains(absent)) << absent;
    }
    // The full bar, in order; "Preferences..." is spelt with three dots where the others use an
    // ellipsis.
    EXPECT_EQ(titles, (QStringList{"&File", "New Window", "Close Window", "Export Image…", "Export Profile…",
                                   "Export Path…", "Preferences...",
                                   "About Areolux", "Quit", "&Edit", "Next Category", "Next Map", "Find Place…",
                                   "Go to Position…", "&View", "Hide Sidebar", "Category", "Map", "Zoom In", "Zoom Out", "Default Distance", "Show Labels",
                                   "Show Info", "Show Rover Sites", "Show Daylight", "Measure Distance", "Phobos 1:1000", "Deimos 1:1000"}));
}

// --- The step commands and their counters ---

TEST_F(AppWindowTest, NextCategorySendsOneToFourThenZeroAndIgnoresTheSidebarPick)
{
    std::vector<int> sent;
    // Records each position the window's Next Category command sends on its dispatcher.
    app::EventSubscription recorder = content().sceneData().sceneEventDispatcher().selectedCategoryEvent.subscribe(
        [&](int position) { sent.push_back(position); });
    for (int i = 0; i < 5; ++i) type(Qt::Key_C, ctrlShift);
    // The counter starts at 0: four steps reach 4, the fifth wraps to 0 over the five categories.
    EXPECT_EQ(sent, (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(coordinator().categorySelection(), 0);
    // After the wrap, the coordinator and the scene data are both back at 0.
    EXPECT_EQ(content().sceneData().selectedCategory, 0);

    // A pick of category 3 in the sidebar does not move the menu's counter.
    content().chooseCategory(3);
    EXPECT_EQ(content().sceneData().selectedCategory, 3);
    sent.clear();
    type(Qt::Key_C, ctrlShift);
    // Still counting from 0, the next press sends 1, not 4.
    EXPECT_EQ(sent, (std::vector<int>{1}));
    EXPECT_EQ(coordinator().categorySelection(), 1);
    // The title is the category's type uppercased: position 1 is "valles".
    EXPECT_EQ(content().sidebarTitle(), "VALLES");
}

TEST_F(AppWindowTest, AMapWithoutDisplayTextIsMissingFromTheChooserButReachedByNextMap)
{
    // The sidebar's map chooser offers only maps that have display text, so map 1 is left out.
    QMenu* chooser = content().findChild<QMenu*>("mapChooser");
    ASSERT_NE(chooser, nullptr);
    QStringList offered;
    for (QAction* a : chooser->actions()) offered << a->text();
    EXPECT_EQ(offered, (QStringList{"Elevation", "Plain"}));

    std::vector<int> sent;
    app::EventSubscription recorder = content().sceneData().sceneEventDispatcher().selectedMapEvent.subscribe(
        [&](int position) { sent.push_back(position); });
    // One step from 0 reaches map 1, which the chooser never shows.
    type(Qt::Key_M, ctrlShift);
    EXPECT_EQ(coordinator().selectedMap(), 1);
    // Unlike a bare selectedMapEvent, the Next Map step also leaves the scene data at the new
    // position.
    EXPECT_EQ(content().sceneData().selectedMap, 1);
    type(Qt::Key_M, ctrlShift);
    type(Qt::Key_M, ctrlShift);
    // Three steps over three maps: 1, 2, then the wrap to 0.
    EXPECT_EQ(sent, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(coordinator().selectedMap(), 0);
}

// --- Where the chooser path and the event path differ ---

TEST_F(AppWindowTest, TheCategoryChooserDeselectsInTheGlobeAndRefreshesTheEventPathDoesNeither)
{
    // Selects Gale, then waits for the deferred globe selection to reach the coordinator.
    content().setSelection(content().currentLandmarks()[2]);  // Gale
    settle();
    ASSERT_EQ(coordinator().selectedLandmarkIndex(), 2);

    struct Case {
        const char* path;
        std::function<void()> pick;
        int refreshes;
        long sceneIndexAfter;
        bool flagToggled;
    };
    // The event path sends the category event directly; the chooser path goes through the window's
    // chooseCategory.
    const Case cases[] = {
        {"event", [&] { content().sceneData().sceneEventDispatcher().selectedCategoryEvent.send(1); }, 0, 2, false},
        {"chooser", [&] { content().chooseCategory(0); }, 1, -1, true},
    };
    for (const Case& c : cases) {
        // Each case starts from the first landmark selected in the list and on the globe.
        content().setSelection(content().currentLandmarks().front());
        settle();
        const long indexBefore = coordinator().selectedLandmarkIndex();
        const bool flagBefore = coordinator().selectedLandmarkFlag();
        QSignalSpy refreshes(&fixture_.app().sceneGlobalModel(), &app::SceneGlobalModel::refreshDataFlagChanged);
        c.pick();
        // Both paths clear the list selection at once.
        EXPECT_FALSE(content().selection().has_value()) << c.path;
        settle();
        // Only the chooser toggles the app-wide refresh flag, once.
        EXPECT_EQ(refreshes.count(), c.refreshes) << c.path;
        EXPECT_EQ(coordinator().selectedLandmarkFlag() != flagBefore, c.flagToggled) << c.path;
        // The chooser toggles the coordinator's selection flag and leaves index −1; the event path
        // keeps the index it had.
        EXPECT_EQ(coordinator().selectedLandmarkIndex(), c.flagToggled ? -1 : indexBefore) << c.path;
    }
    // The chooser's pick of 0 last sets the title from the category type, not the "CRATERS" shown
    // at start.
    EXPECT_EQ(content().sidebarTitle(), "IMPACT CRATERS");
}

TEST(AppCategories, ACategoryWithoutLandmarksIsTitledByItsOwnType)
{
    // Two categories; "empty" has no location rows.
    app_test::FiveCategoryApp fixture(R"sql(
INSERT INTO Category VALUES (1, 'craters', 'Craters'), (2, 'empty', 'Nothing Here');
INSERT INTO Map VALUES (1, 'plain', 'Plain', NULL);
INSERT INTO Location VALUES (1, 'craters', '0.0N, 0.0E', NULL, NULL, 'Crater', NULL, 'Zero', NULL, NULL);
)sql");
    AreoluxWindow* window = fixture.app().start();
    ASSERT_TRUE(activate(fixture.app(), window));
    ContentView& content = window->contentView();
    // Both ways of moving to position 1: the chooser and the bare event.
    for (const auto& pick : std::vector<std::function<void()>>{
             [&] { content.chooseCategory(1); },
             [&] { content.sceneData().sceneEventDispatcher().selectedCategoryEvent.send(1); }}) {
        // Each round starts from category 0.
        content.chooseCategory(0);
        EXPECT_EQ(content.sidebarTitle(), "CRATERS");
        pick();
        EXPECT_TRUE(content.currentLandmarks().empty());
        // With no landmarks the title still comes from the category's type "empty", not its
        // display text "Nothing Here".
        EXPECT_EQ(content.sidebarTitle(), "EMPTY");
    }
    fixture.reset();
}

TEST_F(AppWindowTest, TheMapChooserWritesSceneDataAndRefreshesTheMapEventDoesNot)
{
    QSignalSpy refreshes(&fixture_.app().sceneGlobalModel(), &app::SceneGlobalModel::refreshDataFlagChanged);
    // The bare event moves the globe to map 2 but leaves the scene data at 0 and toggles nothing.
    content().sceneData().sceneEventDispatcher().selectedMapEvent.send(2);
    EXPECT_EQ(coordinator().selectedMap(), 2);
    EXPECT_EQ(content().sceneData().selectedMap, 0);
    EXPECT_EQ(refreshes.count(), 0);
    // The chooser writes the scene data as well and toggles the refresh flag once.
    content().chooseMap(1);
    EXPECT_EQ(coordinator().selectedMap(), 1);
    EXPECT_EQ(content().sceneData().selectedMap, 1);
    EXPECT_EQ(refreshes.count(), 1);
}

TEST_F(AppWindowTest, TheSidebarMenuChoosesByMouse)
{
    // The button opens its menu in a loop of its own: the clicks into the menu are made from
    // inside that loop.
    QMenu& menu = content().categoriesMenu();
    // Menu actions are named "category" plus their position; position 2 is "montes", shown as
    // "Mountains".
    QAction* montes = content().findChild<QAction*>("category2");
    ASSERT_NE(montes, nullptr);
    EXPECT_EQ(montes->text(), "Mountains");
    bool checkedWhenOpen = true;
    // Queues a zero-delay callback before the click; the click runs the menu's own loop, inside
    // which the callback waits up to 3 s for the menu and then acts. If the menu never shows, act
    // is skipped and the later checks fail.
    const auto whileOpen = [&](std::function<void()> act) {
        // act is copied into the callback, which runs while the click is still in progress.
        QTimer::singleShot(0, &menu, [&, act] {
            if (!QTest::qWaitFor([&] { return menu.isVisible(); }, 3000)) return;
            act();
        });
        QTest::mouseClick(&content().categoriesMenuButton(), Qt::LeftButton);
        settle();
    };
    whileOpen([&] {
        // On first opening, the window's category 0 is the checked item.
        checkedWhenOpen = content().findChild<QAction*>("category0")->isChecked();
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(montes).center());
    });
    EXPECT_TRUE(checkedWhenOpen);
    EXPECT_FALSE(menu.isVisible());
    // Choosing Mountains moves the globe to position 2 and shows its one landmark.
    EXPECT_EQ(coordinator().categorySelection(), 2);
    EXPECT_EQ(content().sidebarTitle(), "MONTES");
    ASSERT_EQ(content().currentLandmarks().size(), 1u);
    EXPECT_EQ(*content().currentLandmarks().front()._feature(), "Olympus Mons");
    // The chooser shows the coordinator's value when it opens again.
    whileOpen([&] {
        checkedWhenOpen = montes->isChecked();
        menu.close();
    });
    EXPECT_TRUE(checkedWhenOpen);
}

TEST_F(AppWindowTest, ViewCategoryAndMapChooseAsTheSidebarDoesAndLeaveTheStepCountersAlone)
{
    struct Case {
        const char* menu;
        QStringList offered;
        const char* chosen;
        std::function<int()> shown;
        int position;
    };
    const Case cases[] = {
        {"viewCategory", {"Craters", "Valleys", "Mountains", "Plains", "Chaos"}, "Mountains",
         [&] { return coordinator().categorySelection(); }, 2},
        {"viewMap", {"Elevation", "Plain"}, "Plain", [&] { return coordinator().selectedMap(); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        auto* menu = window_->findChild<QMenu*>(c.menu);
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->menuAction()->isEnabled());
        QStringList offered;
        QAction* target = nullptr;
        for (QAction* a : menu->actions()) {
            offered << a->text();
            if (a->text() == c.chosen) target = a;
        }
        EXPECT_EQ(offered, c.offered);
        ASSERT_NE(target, nullptr);
        // The submenu is popped up on its own at a point inside the window.
        menu->popup(window_->mapToGlobal(QPoint(40, 40)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, 5000));
        // The window starts at category 0 and map 0, so the first item is checked.
        EXPECT_TRUE(menu->actions().front()->isChecked()) << "the window's choice is checked";
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(target).center());
        settle();
        EXPECT_EQ(c.shown(), c.position);
        // window_ is made active again before the next case and the typed keys below.
        ASSERT_TRUE(activate(fixture_.app(), window_));
    }
    EXPECT_EQ(content().sidebarTitle(), "MONTES");
    // The step counters did not move: Next Category and Next Map go on from where they were.
    EXPECT_EQ(fixture_.app().commands().selectedCategory(), 0);
    EXPECT_EQ(fixture_.app().commands().selectedMap(), 0);
    // The counters go on from 0: Next Category gives 1 and Next Map gives 1.
    type(Qt::Key_C, ctrlShift);
    EXPECT_EQ(coordinator().categorySelection(), 1);
    type(Qt::Key_M, ctrlShift);
    EXPECT_EQ(coordinator().selectedMap(), 1);

    // Without an Areolux window active the submenus are disabled, not gone.
    ui::SettingsWindow* settings = fixture_.app().openSettings();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings, 5000));
    settle();
    for (const char* name : {"viewCategory", "viewMap"}) {
        QMenu* menu = window_->findChild<QMenu*>(name);
        EXPECT_TRUE(menu->menuAction()->isVisible()) << name;
        EXPECT_FALSE(menu->menuAction()->isEnabled()) << name;
    }
}

// --- Selection in the list and on the globe ---

TEST_F(AppWindowTest, AMarkerPickMovesTheListSelectionAndAMissLeavesIt)
{
    // What a tap on Gale's dot does in the globe view.
    coordinator().selectLandmarkIndex(2);
    // The list follows at once, before the event loop runs.
    ASSERT_TRUE(content().selection().has_value());
    EXPECT_EQ(*content().selection()->_feature(), "Gale");
    EXPECT_EQ(content().landmarkList().currentIndex().row(), 2);
    EXPECT_TRUE(content().landmarkModel().index(2).data(ui::LandmarkListModel::SelectedRole).toBool());
    // The globe's own selection arrives only after a settle.
    settle();  // the deferred selectLandmark
    ASSERT_TRUE(coordinator().selectedLandmark().has_value());
    EXPECT_EQ(coordinator().selectedLandmark()->_index(), 2);

    coordinator().selectLandmarkIndex(-1);  // a tap on bare planet
    settle();
    // A miss, −1, keeps Gale selected.
    ASSERT_TRUE(content().selection().has_value());
    EXPECT_EQ(*content().selection()->_feature(), "Gale");
    coordinator().selectLandmarkIndex(10);  // a landmark of another category: not shown, so −1
    settle();
    EXPECT_EQ(*content().selection()->_feature(), "Gale");
}

TEST_F(AppWindowTest, TheKeyboardMovesThroughTheListAndEveryMoveSelects)
{
    ui::LandmarkListView& list = content().landmarkList();
    list.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.hasFocus(); }, 2000));
    struct Step {
        Qt::Key key;
        const char* text;  // typed characters for type-ahead, else null
        int row;
    };
    const Step steps[] = {
        {Qt::Key_Down, nullptr, 0},   // nothing current yet: the first row
        {Qt::Key_Down, nullptr, 1},
        {Qt::Key_End, nullptr, 3},
        {Qt::Key_Home, nullptr, 0},
        {Qt::Key_PageDown, nullptr, 3},
        {Qt::Key_PageUp, nullptr, 0},
        {Qt::Key_unknown, "ga", 2},   // type-ahead on the name
        {Qt::Key_unknown, "f", 1},
    };
    for (const Step& step : steps) {
        if (step.text) {
            // Waiting past the keyboard input interval starts a new search instead of extending
            // the last one.
            QTest::qWait(QApplication::keyboardInputInterval() + 50);  // a new search
            QTest::keyClicks(&list, step.text);
        } else {
            QTest::keyClick(&list, step.key);
        }
        settle();
        ASSERT_TRUE(content().selection().has_value()) << step.row;
        EXPECT_EQ(content().selection()->_index(), step.row) << (step.text ? step.text : "key");
        EXPECT_EQ(coordinator().selectedLandmarkIndex(), step.row);
    }
}

TEST_F(AppWindowTest, ADetailRebuildRepeatsTheGlobeSelectionOfTheSelectedLandmark)
{
    QSignalSpy selections(&coordinator(), &globe::SceneCoordinator::selectedLandmarkChanged);
    // setSelection posts the globe request to run after the current event.
    content().setSelection(content().currentLandmarks()[0]);
    EXPECT_EQ(selections.count(), 0);  // deferred until after the current event
    settle();
    EXPECT_EQ(selections.count(), 1);
    // Selecting the same landmark again sends no new request.
    content().setSelection(content().currentLandmarks()[0]);  // the same value changes nothing
    settle();
    EXPECT_EQ(selections.count(), 1);
    // Opening the inspector rebuilds the details view, which sends the selection to the globe
    // again.
    content().setInspectorOpened(true);  // another reason to rebuild: the request is repeated
    settle();
    EXPECT_EQ(selections.count(), 2);
}

// --- The real globe in the window ---

TEST_F(AppWindowTest, AClickOnADotOfTheGlobeSelectsItsRowAndTheInspectorShowsIt)
{
    // Waits until the globe has been drawn, so projected positions are meaningful.
    ASSERT_TRUE(globeReady(content()));
    globe::MarsView& mars = content().detailsSceneView().marsView();
    const MarsLandmark gale = content().currentLandmarks()[2];
    ASSERT_EQ(gale._feature(), std::optional<std::string>("Gale"));
    // Turns the globe so Gale faces the camera, then waits for it to be drawn again.
    globe::testing::face(coordinator(), gale, 20);
    ASSERT_TRUE(globeReady(content()));
    // Projects Gale's dot to the screen; the hit test must agree before any click is made.
    const std::optional<QPointF> dot = globe::testing::dotOnScreen(coordinator(), mars, gale._index());
    ASSERT_TRUE(dot.has_value());
    ASSERT_EQ(coordinator().landmarkIndexAt(dot->x(), dot->y()), gale._index());

    viewtest::mouseMove(mars, *dot);
    // Hovering over the dot puts its name in the bottom label.
    EXPECT_EQ(mars.bottomLabelString(), "Gale");
    viewtest::mouseClick(mars, *dot);
    ASSERT_TRUE(viewtest::waitUntil([&] { return content().selection().has_value(); }, 5000));
    EXPECT_EQ(content().selection()->_index(), gale._index());
    EXPECT_EQ(content().landmarkList().currentIndex().row(), 2) << "the list follows the globe";
    // A selected landmark names the window in place of the category.
    EXPECT_EQ(window_->windowTitle(), QString::fromUtf8("Gale — Areolux"));
    EXPECT_TRUE(viewtest::waitUntil([&] { return coordinator().scene()->selectedIndex == gale._index(); }))
        << "the globe turns to it and shows its dot selected";

    // A click on bare planet leaves the list's selection as it was.
    const std::optional<QPointF> bare = globe::testing::barePlanetPoint(coordinator(), mars);
    ASSERT_TRUE(bare.has_value());
    viewtest::mouseClick(mars, *bare);
    // Waits past the double-click interval so the click on bare planet has been handled before the
    // check.
    viewtest::pump(QApplication::doubleClickInterval() + 100);
    ASSERT_TRUE(content().selection().has_value());
    EXPECT_EQ(content().selection()->_index(), gale._index());

    // The window's inspector button opens the side panel with Gale.
    QTest::mouseClick(&content().inspectorButton(), Qt::LeftButton);
    settle();
    globe::DetailsSceneView& details = content().detailsSceneView();
    ASSERT_TRUE(details.sidePanel().isVisible());
    QStringList texts;
    for (const QLabel* label : details.inspectorView().findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("Gale")) << texts.join(" | ").toStdString();
    EXPECT_EQ(item(window_, id::toggleInfo).title, "Hide Info");
    // Saves a picture of the whole window and checks that the file exists.
    EXPECT_TRUE(std::filesystem::exists(viewtest::savePicture(*window_, "app-globe-gale-inspector")));
}

TEST_F(AppWindowTest, TheMenuCommandsActOnTheGlobeOnScreen)
{
    ASSERT_TRUE(globeReady(content()));
    globe::DetailsSceneView& details = content().detailsSceneView();
    // Reads the globe's framebuffer; changedAfter returns true once the picture differs from
    // before, within 10 s.
    const auto picture = [&] { return details.marsView().sceneView().grabFramebuffer(); };
    const auto changedAfter = [&](const std::function<void()>& act) {
        const QImage before = picture();
        act();
        return viewtest::waitUntil([&] { return picture() != before; }, 10000);
    };

    // Typed shortcuts, through the menu's commands, change what the globe shows.
    EXPECT_TRUE(changedAfter([] { type(Qt::Key_Equal, ctrlShift); })) << "zoom in";
    // One zoom-in step lowers the orbit from 30 to 29.
    EXPECT_FLOAT_EQ(coordinator().cameraParameters().orbit, 29);
    EXPECT_TRUE(changedAfter([] { type(Qt::Key_L, ctrlShift); })) << "labels";
    // With labels on, the globe's labels button shows the filled tag symbol.
    EXPECT_EQ(details.labelsButton().property("symbolName").toString(), "tag.fill");
    EXPECT_TRUE(changedAfter([] { type(Qt::Key_C, ctrlShift); })) << "next category: other dots";
    EXPECT_EQ(details.title(), "VALLES");
    EXPECT_EQ(window_->windowTitle(), QString::fromUtf8("VALLES — Areolux"));
    // Valles has two landmarks, so the globe shows two dots.
    EXPECT_EQ(coordinator().scene()->dotsArr.size(), 2u);

    // The globe's own toolbar and the menu share the state: the menu's titles follow it.
    QTest::mouseClick(&details.labelsButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(coordinator().sceneSelectedTag());
    EXPECT_EQ(item(window_, id::toggleLabels).title, "Show Labels");

    // Show Info opens the side panel beside the globe, and narrows the globe by its width.
    const int wideGlobe = details.marsView().width();
    type(Qt::Key_I, ctrlShift);
    settle();
    ASSERT_TRUE(details.sidePanel().isVisible());
    // The globe loses exactly the inspector's width to the side panel.
    EXPECT_EQ(details.marsView().width(), wideGlobe - globe::DetailsSceneView::inspectorWidth);
}

// --- The inspector toggle, the sheet ---

TEST_F(AppWindowTest, TheToolbarButtonTogglesThePanelInRegularWidthAndTheSheetInCompactWidth)
{
    using platform::ui::UserInterfaceSizeClass;
    struct Case {
        int width;
        UserInterfaceSizeClass sizeClass;
        bool panel, sheet;
        const char* symbol;
    };
    // Each resize first closes the popover or sheet, and on a narrow window the side panel.
    const Case cases[] = {
        {1100, UserInterfaceSizeClass::regular, true, false, "list.bullet.rectangle.fill"},
        {700, UserInterfaceSizeClass::compact, false, true, "list.bullet.rectangle.fill"},
        {1100, UserInterfaceSizeClass::regular, true, false, "list.bullet.rectangle.fill"},
        {1100, UserInterfaceSizeClass::regular, false, false, "list.bullet.rectangle"},  // clicked again: closed
    };
    for (const Case& c : cases) {
        window_->resize(c.width, 700);
        ASSERT_TRUE(QTest::qWaitFor([&] { return content().horizontalSizeClass() == c.sizeClass; }, 3000)) << c.width;
        settle();
        QTest::mouseClick(&content().inspectorButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(content().inspectorOpened(), c.panel) << c.width;
        EXPECT_EQ(content().inspectorSheetOpened(), c.sheet) << c.width;
        EXPECT_EQ(content().sceneData().inspectorOpened, c.panel);
        EXPECT_EQ(content().sceneData().inspectorSheetOpened, c.sheet);
        // In regular width the button reflects the panel, in compact width the sheet.
        EXPECT_EQ(content().inspectorButton().isChecked(), c.sizeClass == UserInterfaceSizeClass::regular ? c.panel : c.sheet);
        EXPECT_EQ(content().inspectorButton().property("symbolName").toString(), c.symbol) << c.width;
        // What the flags say is what the globe's detail area shows.
        globe::DetailsSceneView& details = content().detailsSceneView();
        EXPECT_EQ(details.sidePanel().isVisible(), c.panel) << c.width;
        EXPECT_EQ(details.sheet().isVisible(), c.sheet) << c.width;
        if (c.sheet) {
            // The sheet is closed by Escape before the next resize.
            QTest::keyClick(window_->windowHandle(), Qt::Key_Escape);  // the sheet's own close
            settle();
            EXPECT_FALSE(content().inspectorSheetOpened());
            EXPECT_FALSE(content().sceneData().inspectorSheetOpened);
        }
    }
}

TEST_F(AppWindowTest, TheSheetDisablesThreeItemsAndIgnoresTheirEventsWhileTheOthersAct)
{
    // Opening the sheet disables three menu items.
    content().setInspectorSheetOpened(true);
    for (const char* disabled : {id::nextCategory, id::nextMap, id::toggleLabels}) {
        EXPECT_FALSE(item(window_, disabled).enabled) << disabled;
    }
    for (const char* enabled : {id::zoomIn, id::zoomOut, id::toggleInfo, id::phobos, id::deimos}) {
        EXPECT_TRUE(item(window_, enabled).enabled) << enabled;
    }
    // Typed keys of disabled items do nothing.
    type(Qt::Key_C, ctrlShift);
    EXPECT_EQ(fixture_.app().commands().selectedCategory(), 0);

    // Their events, sent anyway, change nothing; the others still act.
    app::SceneEventDispatcher& events = content().sceneData().sceneEventDispatcher();
    // The three events of the disabled items are ignored while the sheet is open.
    events.toggleShowLabelsCommandEvent.send();
    events.selectedMapEvent.send(2);
    events.selectedCategoryEvent.send(1);
    EXPECT_FALSE(coordinator().sceneSelectedTag());
    EXPECT_EQ(coordinator().selectedMap(), 0);
    EXPECT_EQ(coordinator().categorySelection(), 0);
    EXPECT_EQ(content().currentLandmarks().size(), 4u);
    events.zoomInCommandEvent.send();
    // Zoom still acts: 30 to 29, then two zoom-outs reach 31.
    EXPECT_FLOAT_EQ(coordinator().cameraParameters().orbit, 29);
    events.zoomOutCommandEvent.send();
    events.zoomOutCommandEvent.send();
    EXPECT_FLOAT_EQ(coordinator().cameraParameters().orbit, 31);
    // The inspector toggle opens the side panel even with the sheet open.
    events.toggleInspectorCommandEvent.send();
    EXPECT_TRUE(content().inspectorOpened());
    events.openPhobosCommandEvent.send();
    EXPECT_TRUE(content().phobosDocument().has_value());
    // Closes the Phobos preview window the command opened.
    content().phobosPreview().window()->close();

    // Closing the sheet enables the items again.
    content().setInspectorSheetOpened(false);
    EXPECT_TRUE(item(window_, id::nextCategory).enabled);
}

TEST_F(AppWindowTest, ZoomStopsAtTenAndForty)
{
    app::SceneEventDispatcher& events = content().sceneData().sceneEventDispatcher();
    // 25 steps in from 30 would reach 5, but the orbit stops at 10.
    for (int i = 0; i < 25; ++i) events.zoomInCommandEvent.send();
    EXPECT_FLOAT_EQ(coordinator().cameraParameters().orbit, 10);
    // 35 steps out from 10 would reach 45, but the orbit stops at 40.
    for (int i = 0; i < 35; ++i) events.zoomOutCommandEvent.send();
    EXPECT_FLOAT_EQ(coordinator().cameraParameters().orbit, 40);
}

// --- The moon previews ---

TEST_F(AppWindowTest, ClosingTheMoonPreviewClearsItsDocumentSoTheNextCommandOpensItAgain)
{
    // No preview window exists until the command opens one.
    ASSERT_TRUE(content().phobosPreview().window() == nullptr);
    for (int round = 0; round < 2; ++round) {
        type(Qt::Key_P, ctrlShift);
        ASSERT_TRUE(content().phobosDocument().has_value()) << round;
        // The document is the "Phobos.usdz" file in the resource directory.
        EXPECT_TRUE(content().phobosDocument()->endsWith("Phobos.usdz"));
        QWidget* preview = content().phobosPreview().window();
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview, 3000));
        // Closing the preview clears the document, so the second round shows that the command
        // opens it again.
        preview->close();
        settle();
        EXPECT_FALSE(content().phobosDocument().has_value()) << round;
        // The preview is a window of its own, so window_ is made active again before more keys are
        // typed.
        ASSERT_TRUE(activate(fixture_.app(), window_));
    }
    // No Deimos model among the resources: nothing opens, nothing is reported.
    type(Qt::Key_D, ctrlShift);
    // With no Deimos model in the resources the command leaves the document empty and opens no
    // window.
    EXPECT_FALSE(content().deimosDocument().has_value());
    EXPECT_EQ(content().deimosPreview().window(), nullptr);
    // The sidebar menu's item sends the same event on the window's own dispatcher.
    content().findChild<QAction*>("phobos")->trigger();
    EXPECT_TRUE(content().phobosDocument().has_value());
}

// --- Every shortcut, typed ---

TEST_F(AppWindowTest, EveryShortcutTypedChangesWhatItShould)
{
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool()> done;
    };
    ContentView& c = content();
    // Cases run in order and their checks build on one another: from the starting orbit, the zoom
    // keys trace −1, −2, −1, 0, −1, −2, −1, −2, then Ctrl+0 returns to the default.
    const float orbit = coordinator().cameraParameters().orbit;
    const Case cases[] = {
        {"zoom in, = form", Qt::Key_Equal, ctrlShift, [&] { return coordinator().cameraParameters().orbit == orbit - 1; }},
        {"zoom in, + form", Qt::Key_Plus, ctrlShift, [&] { return coordinator().cameraParameters().orbit == orbit - 2; }},
        {"zoom out, - form", Qt::Key_Minus, ctrlShift, [&] { return coordinator().cameraParameters().orbit == orbit - 1; }},
        {"zoom out, _ form", Qt::Key_Underscore, ctrlShift, [&] { return coordinator().cameraParameters().orbit == orbit; }},
        // The desktop's own zoom keys beside them.
        {"zoom in, Ctrl++", Qt::Key_Plus, Qt::ControlModifier, [&] { return coordinator().cameraParameters().orbit == orbit - 1; }},
        {"zoom in, Ctrl+=", Qt::Key_Equal, Qt::ControlModifier, [&] { return coordinator().cameraParameters().orbit == orbit - 2; }},
        {"zoom out, Ctrl+-", Qt::Key_Minus, Qt::ControlModifier, [&] { return coordinator().cameraParameters().orbit == orbit - 1; }},
        {"zoom in again", Qt::Key_Plus, Qt::ControlModifier, [&] { return coordinator().cameraParameters().orbit == orbit - 2; }},
        {"default distance, Ctrl+0", Qt::Key_0, Qt::ControlModifier,
         [&] { return coordinator().cameraParameters().orbit == coordinator().cameraDefaultZ(); }},
        {"labels", Qt::Key_L, ctrlShift, [&] { return coordinator().sceneSelectedTag(); }},
        {"info", Qt::Key_I, ctrlShift, [&] { return c.inspectorOpened(); }},
        {"next category", Qt::Key_C, ctrlShift, [&] { return coordinator().categorySelection() == 1; }},
        {"next map", Qt::Key_M, ctrlShift, [&] { return coordinator().selectedMap() == 1; }},
        {"phobos", Qt::Key_P, ctrlShift, [&] { return c.phobosDocument().has_value(); }},
        {"sidebar", Qt::Key_F9, Qt::NoModifier, [&] { return !c.sidebarShown(); }},
    };
    // From the list and from the sidebar's menu button: the keys are window-wide.
    QWidget* focusTargets[] = {&c.landmarkList(), &c.inspectorButton()};
    int target = 0;
    for (const Case& k : cases) {
        ASSERT_TRUE(activate(fixture_.app(), window_)) << k.what;
        // Focus alternates between the list and the inspector button, case by case.
        QWidget* focus = focusTargets[target++ % 2];
        // A hidden widget cannot take focus; once F9 hides the sidebar, the focus is left where it
        // is.
        if (focus->isVisible()) focus->setFocus();
        type(k.key, k.modifiers);
        EXPECT_TRUE(k.done()) << k.what;
        // Closes any Phobos preview so the next case types into window_.
        if (c.phobosPreview().window()) c.phobosPreview().window()->close();
    }
    // F9 again brings the sidebar back.
    type(Qt::Key_F9);
    EXPECT_TRUE(c.sidebarShown());

    // Preferences, by the two keys: the Settings window.
    for (const Qt::KeyboardModifiers modifiers : {Qt::ControlModifier | Qt::AltModifier, Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        ASSERT_TRUE(activate(fixture_.app(), window_));
        type(Qt::Key_Comma, modifiers);
        ASSERT_NE(fixture_.app().settingsWindow(), nullptr);
        EXPECT_TRUE(fixture_.app().settingsWindow()->isVisible());
        EXPECT_EQ(fixture_.app().settingsWindow()->windowTitle(), QString::fromUtf8("Settings — Areolux"));
        fixture_.app().settingsWindow()->close();
    }

    // New Window, then Close Window on it.
    ASSERT_TRUE(activate(fixture_.app(), window_));
    // Ctrl+N opens a second window, which is then made active.
    type(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(fixture_.app().windows().size(), 2u);
    AreoluxWindow* second = fixture_.app().windows().back();
    ASSERT_TRUE(activate(fixture_.app(), second));
    // Ctrl+W closes the active window, leaving one.
    type(Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fixture_.app().windows().size() == 1; }, 3000));

    // Quit closes every window.
    ASSERT_TRUE(activate(fixture_.app(), window_));
    QSignalSpy last(&fixture_.app(), &app::AreoluxApp::lastWindowClosed);
    // Ctrl+Q closes every window, and the app signals that the last one closed.
    type(Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return last.count() == 1; }, 3000));
    EXPECT_TRUE(fixture_.app().windows().empty());
}

TEST_F(AppWindowTest, TheSidebarHidesAndShowsAndTheMenuTitleFollows)
{
    EXPECT_EQ(item(window_, id::toggleSidebar).title, "Hide Sidebar");
    // Triggering the action hides the sidebar.
    window_->commandMenuBar().action(id::toggleSidebar)->trigger();
    EXPECT_FALSE(content().sidebarShown());
    settle();
    // The title is read after an explicit rebuild of the menu bar.
    window_->commandMenuBar().rebuild();
    EXPECT_EQ(item(window_, id::toggleSidebar).title, "Show Sidebar");
    window_->commandMenuBar().action(id::toggleSidebar)->trigger();
    EXPECT_TRUE(content().sidebarShown());
}

// --- The registry ---

TEST_F(AppWindowTest, NoTwoCommandsShareAShortcut)
{
    const ui::CommandRegistry& registry = fixture_.app().commands().registry();
    // The app's own registry reports no shortcut clashes.
    EXPECT_TRUE(registry.shortcutConflicts().empty());
    // Ids are unique and every window command with keys shows them in the menu.
    for (const ui::Command& command : registry.commands()) {
        // Only window-scoped commands with keys are checked; their actions carry exactly the
        // registry's shortcuts.
        if (command.scope != ui::CommandScope::window || command.shortcuts.isEmpty()) continue;
        QAction* action = window_->commandMenuBar().action(command.id);
        ASSERT_NE(action, nullptr) << command.id;
        EXPECT_EQ(action->shortcuts(), command.shortcuts) << command.id;
    }
    // The check itself finds a clash.
    ui::CommandRegistry clashing;
    const auto add = [&](const char* name, ui::CommandScope scope, const char* keys) {
        ui::Command command;
        command.id = name;
        command.scope = scope;
        command.shortcuts = {QKeySequence(QString::fromLatin1(keys))};
        clashing.add(command);
    };
    // a and b share Ctrl+Shift+L in the window and globe scopes: one clash.
    add("a", ui::CommandScope::window, "Ctrl+Shift+L");
    add("b", ui::CommandScope::globe, "Ctrl+Shift+L");
    // c and d share Home, but the globe and the list scopes are not reported as clashing.
    add("c", ui::CommandScope::globe, "Home");
    add("d", ui::CommandScope::landmarkList, "Home");  // only one of the two views has the focus
    // The clash is reported once, as the pair (a, b).
    EXPECT_EQ(clashing.shortcutConflicts(), (std::vector<std::pair<std::string, std::string>>{{"a", "b"}}));
}

TEST_F(AppWindowTest, TheSettingsWindowListsSourcesRendererAndEveryShortcut)
{
    // The sidebar's "settings" item opens the settings window.
    content().findChild<QAction*>("settings")->trigger();  // the sidebar's item
    ui::SettingsWindow* settings = fixture_.app().settingsWindow();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings, 5000));
    // Opening settings again returns the same window.
    EXPECT_EQ(fixture_.app().openSettings(), settings);  // one per app
    // The OpenGL field has been filled in, not left at the ellipsis.
    EXPECT_NE(settings->rendererField("OpenGL"), QString::fromUtf8("…"));
    EXPECT_FALSE(settings->rendererField("Multisampling").isEmpty());

    QStringList listed;
    QTreeWidget& list = settings->shortcutList();
    // Shortcut rows are the children of top-level section items, each holding its command id in
    // the user role.
    for (int s = 0; s < list.topLevelItemCount(); ++s) {
        for (int r = 0; r < list.topLevelItem(s)->childCount(); ++r) {
            listed << list.topLevelItem(s)->child(r)->data(0, Qt::UserRole).toString();
        }
    }
    for (const ui::Command& command : fixture_.app().commands().registry().commands()) {
        // Every command with keys or a shortcut description has a row.
        if (!command.shortcuts.isEmpty() || !command.shortcutDescription.isEmpty()) {
            EXPECT_TRUE(listed.contains(QString::fromStdString(command.id))) << command.id;
        }
    }
    // Returns the keys column of the row with that command id, or an empty string.
    const auto keysOf = [&](const char* commandId) {
        for (int s = 0; s < list.topLevelItemCount(); ++s) {
            for (int r = 0; r < list.topLevelItem(s)->childCount(); ++r) {
                QTreeWidgetItem* row = list.topLevelItem(s)->child(r);
                if (row->data(0, Qt::UserRole).toString() == commandId) return row->text(1);
            }
        }
        return QString();
    };
    EXPECT_EQ(keysOf(id::nextCategory), "Ctrl+Shift+C");
    // Several key sequences are shown in registry order, joined by "  or  ".
    EXPECT_EQ(keysOf(id::zoomIn), "Ctrl+Shift+=  or  Ctrl+Shift++  or  Ctrl++  or  Ctrl+=");
    EXPECT_EQ(keysOf(id::zoomOut), "Ctrl+Shift+-  or  Ctrl+Shift+_  or  Ctrl+-");
    EXPECT_EQ(keysOf(id::defaultDistance), "Ctrl+0");
    EXPECT_EQ(keysOf(id::preferences), "Ctrl+Alt+,  or  Ctrl+,");
    settings->close();
}

}  // namespace
