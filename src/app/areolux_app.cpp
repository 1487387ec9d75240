/*
 * Builds the pieces every window shares, owns them, and opens the windows. The command set, the
 * search index and the place names are each made on first use and kept. The surface readout is
 * loaded once, with the first window, and handed to each window's content view. Windows are
 * tracked through QPointers, and a queued slot prunes them after each one is destroyed. Qt's own
 * quit-on-last-window is off, so when no window is left this code closes Settings and emits
 * lastWindowClosed. Commands act on the active window, which is found through the focused
 * channel's owner.
 */
#include "app/areolux_app.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include <QApplication>
#include <QMessageBox>
#include <QSettings>

#include "app_state/scene_data.h"
#include "catalogue/landmark_search_index.h"
#include "catalogue/mars_data_manager.h"
#include "catalogue/place_names.h"
#include "globe/surface_readout.h"
#include "app/areolux_window.h"
#include "app/content_view.h"
#include "app/landmark_thumbnails.h"
#include "app/main_commands.h"
#include "app/settings_window.h"

namespace app {
namespace {

// The readout's grids from the resource directory; a missing or damaged file is one line on
// standard error and no grids.
std::shared_ptr<const globe::SurfaceReadout> loadSurfaceReadout(const platform::ResourceDirectory& resources)
{
    const std::optional<std::filesystem::path> file = resources.find("surface_grids", "bin");
    if (!file) {
        std::fprintf(stderr, "areolux: no surface_grids.bin in the resources; the readout shows positions only\n");
        return nullptr;
    }
    // load's refusal names the file, so the line printed below says which file failed.
    auto loaded = globe::SurfaceGrids::load(*file);
    if (auto* error = std::get_if<std::string>(&loaded)) {
        std::fprintf(stderr, "areolux: %s; the readout shows positions only\n", error->c_str());
        return nullptr;
    }
    // The grids are moved out of the variant into the readout rather than copied.
    return std::make_shared<const globe::SurfaceReadout>(std::move(std::get<globe::SurfaceGrids>(loaded)));
}

}  // namespace

AreoluxApp::AreoluxApp(MarsDataManager& catalogue, imaging::CachedMemoryImage& pictures,
                       platform::ResourceDirectory resources, QObject* parent)
    : QObject(parent),
      catalogue_(catalogue),
      resources_(std::move(resources)),
      thumbnails_(std::make_unique<ui::LandmarkThumbnails>(pictures))
{
    // The app decides when to quit: when its own last window goes, whatever else is open.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's dialogs then keep their user-scope settings, in both native and INI formats, in the
    // temporary folder instead of the user's own. If the folder could not be made, Qt's default
    // paths stay.
    if (qtSettings_.isValid()) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qtSettings_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qtSettings_.path());
    }
}

AreoluxApp::~AreoluxApp()
{
    // The windows go first, while the command set they show still exists; nothing is rebuilt
    // for windows that are going anyway.
    focusedSceneData_.blockSignals(true);
    // Emptying windows_ before any delete means windows() and activeWindow() see no window while
    // the others are torn down. Deleting the data of a null QPointer does nothing.
    const std::vector<QPointer<ui::AreoluxWindow>> closing = std::exchange(windows_, {});
    for (const auto& window : closing) delete window.data();
    // Null when Settings was never opened, and deleting null does nothing.
    delete settings_.data();
}

ui::MainCommands& AreoluxApp::commands()
{
    // Built once. Every handler captures this and acts on whatever window is active when it runs,
    // doing nothing when there is none.
    if (!commands_) {
        ui::AppCommandHandlers handlers;
        handlers.newWindow = [this] { openWindow(); };
        handlers.closeWindow = [this] {
            if (ui::AreoluxWindow* window = activeWindow()) window->close();
        };
        handlers.quit = [this] { quit(); };
        handlers.openSettings = [this] { openSettings(); };
        handlers.showAbout = [this] { showAbout(); };
        // With no active window the sidebar state is unknown, and it is reported as nullopt rather
        // than false.
        handlers.sidebarShown = [this]() -> std::optional<bool> {
            if (ui::AreoluxWindow* window = activeWindow()) return window->contentView().sidebarShown();
            return std::nullopt;
        };
        handlers.toggleSidebar = [this] {
            if (ui::AreoluxWindow* window = activeWindow()) {
                window->contentView().setSidebarShown(!window->contentView().sidebarShown());
            }
        };
        handlers.findPlace = [this] {
            if (ui::AreoluxWindow* window = activeWindow()) window->findPlace(searchIndex());
        };
        handlers.goToPosition = [this] {
            if (ui::AreoluxWindow* window = activeWindow()) window->goToPosition();
        };
        handlers.exportImage = [this] {
            if (ui::AreoluxWindow* window = activeWindow()) window->exportImage();
        };
        handlers.chooseCategory = [this](int position) {
            if (ui::AreoluxWindow* window = activeWindow()) window->contentView().chooseCategory(position);
        };
        handlers.chooseMap = [this](int position) {
            if (ui::AreoluxWindow* window = activeWindow()) window->contentView().chooseMap(position);
        };
        commands_ = std::make_unique<ui::MainCommands>(sceneGlobalModel_, focusedSceneData_, catalogue_,
                                                       std::move(handlers));
    }
    return *commands_;
}

ui::AreoluxWindow* AreoluxApp::start()
{
    // The command set and the search index are made before the first window, so neither is built
    // later, on the first menu use or the first Find.
    commands();
    searchIndex();
    return openWindow();
}

const PlaceNames& AreoluxApp::placeNames()
{
    // Built once from the catalogue and kept for every window's lookups.
    if (!placeNames_) placeNames_ = std::make_unique<PlaceNames>(catalogue_);
    return *placeNames_;
}

const LandmarkSearchIndex& AreoluxApp::searchIndex()
{
    // Built on the first call; start() calls this ahead of the first window.
    if (!searchIndex_) searchIndex_ = std::make_unique<LandmarkSearchIndex>(catalogue_);
    return *searchIndex_;
}

ui::AreoluxWindow* AreoluxApp::openWindow()
{
    ui::MainCommands& set = commands();
    // 1–2. The shared loader (its database opened on first use) and category 0's landmarks; the
    // first call loads and caches every landmark.
    std::vector<MarsLandmark> landmarks = catalogue_.landmarksInCategory(0);
    // 3. The window's scene data and its event subjects.
    auto sceneData = std::make_unique<SceneData>("test", "test");
    // 4. The maps.
    std::vector<MarsMap> maps = catalogue_.fetchMaps(MarsDataManager::mapsStatement);
    // The readout's grids, once for every window.
    if (!surfaceReadoutLoaded_) {
        // The flag is set before loading. A missing or refused file leaves the pointer null, and
        // it is then neither retried nor reported again for later windows.
        surfaceReadoutLoaded_ = true;
        surfaceReadout_ = loadSurfaceReadout(resources_);
    }
    // 5. The window's main view, which builds the coordinator and its scene.
    ui::ContentViewInputs inputs{sceneGlobalModel_,
                                 focusedSceneData_,
                                 catalogue_,
                                 *thumbnails_,
                                 std::nullopt,
                                 std::move(landmarks),
                                 std::move(sceneData),
                                 std::move(maps),
                                 [this] { openSettings(); },
                                 resources_,
                                 surfaceReadout_};
    auto* window = new ui::AreoluxWindow(set, std::move(inputs));
    // The lookup calls placeNames() only when a name is typed, so PlaceNames is built on the first
    // such lookup, not with the window.
    window->setPlaceLookup([this](std::string_view typed) { return placeNames().find(typed); });
    windows_.emplace_back(window);
    // Queued, so windowClosed runs from the event loop after the deletion has finished, when the
    // window's entry in windows_ reads null and can be pruned.
    connect(window, &QObject::destroyed, this, &AreoluxApp::windowClosed, Qt::QueuedConnection);
    // A new window opens a little below and to the right of the active one.
    if (ui::AreoluxWindow* active = activeWindow()) window->move(active->pos() + QPoint(28, 28));
    // Shown only after the offset move, so it first appears in its place. For example, an active
    // window at (100, 100) puts the new one at (128, 128); with none, Qt chooses.
    window->show();
    window->raise();
    window->activateWindow();
    // Emitted last, once the window is tracked and shown.
    Q_EMIT windowOpened(window);
    return window;
}

std::vector<ui::AreoluxWindow*> AreoluxApp::windows() const
{
    std::vector<ui::AreoluxWindow*> open;
    for (const auto& window : windows_) {
        // Entries are null between a window's deletion and the queued windowClosed that prunes
        // them, so they are skipped here.
        if (window) open.push_back(window.data());
    }
    return open;
}

ui::AreoluxWindow* AreoluxApp::activeWindow() const
{
    // The active window is the one whose ContentView owns the focused channel. Any other owner
    // gives null.
    QObject* owner = focusedSceneData_.owner();
    for (const auto& window : windows_) {
        if (window && owner == &window->contentView()) return window.data();
    }
    return nullptr;
}

ui::SettingsWindow* AreoluxApp::openSettings()
{
    if (!settings_) {
        // One Settings window for the app. With delete-on-close off, closing only hides it, and
        // the next call shows the same window again.
        settings_ = new ui::SettingsWindow(commands());
        settings_->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    settings_->show();
    settings_->raise();
    settings_->activateWindow();
    return settings_;
}

ui::SettingsWindow* AreoluxApp::settingsWindow() const { return settings_.data(); }

void AreoluxApp::showAbout()
{
    // activeWindow() may be null, which gives an About box with no parent window. The version is
    // HTML-escaped because the text is rich text.
    QMessageBox::about(activeWindow(), QStringLiteral("About Areolux"),
                       QStringLiteral("<b>Areolux %1</b><p>A reference atlas of Mars: the planet as a globe wearing "
                                      "real map layers, with every named place of the IAU gazetteer.</p>"
                                      "<p>The data sources and their credits are listed in Settings.</p>")
                           .arg(QCoreApplication::applicationVersion().toHtmlEscaped()));
}

void AreoluxApp::quit()
{
    // windows() returns its own copy of raw pointers, so the loop is not disturbed when closing
    // deletes each window, which has delete-on-close set.
    for (ui::AreoluxWindow* window : windows()) window->close();
    if (settings_) settings_->close();
    QCoreApplication::quit();
}

void AreoluxApp::windowClosed()
{
    // Drops the entries whose windows are gone. When several windows close, each queues a call,
    // and later calls may find nothing new to drop.
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [](const auto& w) { return w.isNull(); }),
                   windows_.end());
    if (!windows_.empty()) return;
    // Settings alone does not keep the app running: it is closed with the last window, and the
    // signal leaves quitting to whoever listens for it.
    if (settings_) settings_->close();
    Q_EMIT lastWindowClosed();
}

}  // namespace app
