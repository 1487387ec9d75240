#pragma once
// The app object: created once by the program, it holds the app-wide model and the
// focused-value channel, builds the command set and opens windows through the window factory.
//
// Start-up order (start()):
//   1. construction created SceneGlobalModel (refreshDataFlag false) and the focused channel;
//   2. the command set (MainCommands) is built; it reads the map and category lists; the search
//      index of the landmark names is built from the catalogue;
//   3. the first window is made by the window factory and shown; when its detail column comes
//      on screen it toggles refreshDataFlag, so the menus are rebuilt for it.
//
// Window factory (openWindow()): the landmarks of category 0 (the first call loads and caches
// them all), a new SceneData ("test", "test") with its dispatcher, the map list, then the
// window's ContentView, which reads the categories and creates the window's SceneCoordinator.
// Windows share only the model, the focused channel, the catalogue and the thumbnails.
//
// The app quits when its last Areolux window closes (the Settings window and previews do not
// keep it running). It persists nothing: what Qt's own dialogs would keep in the user's settings
// (the file dialog's last folder and history) goes to a folder that lives as long as the app.

#include <memory>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QTemporaryDir>

#include "app_state/focused_scene_data_binding.h"
#include "app_state/scene_global_model.h"
#include "platform/resources/resource_directory.h"

class LandmarkSearchIndex;
class PlaceNames;
class MarsDataManager;

namespace globe {
class SurfaceReadout;
}
namespace imaging {
class CachedMemoryImage;
}

namespace ui {
class AreoluxWindow;
class LandmarkThumbnails;
class MainCommands;
class SettingsWindow;
}  // namespace ui

namespace app {

class AreoluxApp : public QObject {
    Q_OBJECT
public:
    // `catalogue` and `pictures` are normally the shared ones; tests pass their own.
    explicit AreoluxApp(MarsDataManager& catalogue, imaging::CachedMemoryImage& pictures,
                        platform::ResourceDirectory resources = platform::ResourceDirectory::main(),
                        QObject* parent = nullptr);
    ~AreoluxApp() override;

    SceneGlobalModel& sceneGlobalModel() { return sceneGlobalModel_; }
    FocusedSceneDataBinding& focusedSceneData() { return focusedSceneData_; }

    // Builds the command set (once) and opens the first window; returns it.
    ui::AreoluxWindow* start();
    // The command set; built by start() or on first use.
    ui::MainCommands& commands();

    // The window factory: a new window, shown and activated.
    ui::AreoluxWindow* openWindow();
    // The open Areolux windows, oldest first.
    std::vector<ui::AreoluxWindow*> windows() const;
    // The active Areolux window, or null.
    ui::AreoluxWindow* activeWindow() const;

    // The one Settings window, shown and raised.
    ui::SettingsWindow* openSettings();
    ui::SettingsWindow* settingsWindow() const;  // null until first opened

    // The list thumbnails every window shares.
    ui::LandmarkThumbnails& thumbnails() { return *thumbnails_; }
    // The landmark names of the whole catalogue, for every window's Find window and --goto;
    // built by start() (or on first use).
    const LandmarkSearchIndex& searchIndex();
    // The landmarks' and rover sites' names for typed positions (Go to Position), made on first use.
    const PlaceNames& placeNames();

    void showAbout();
    // Closes every window and leaves the event loop.
    void quit();

Q_SIGNALS:
    void windowOpened(ui::AreoluxWindow* window);
    void lastWindowClosed();

private:
    void windowClosed();

    QTemporaryDir qtSettings_;
    MarsDataManager& catalogue_;
    platform::ResourceDirectory resources_;
    // The surface grids every window's readout shares: loaded with the first window; null when
    // they are missing or refused (the readout then shows positions only).
    std::shared_ptr<const globe::SurfaceReadout> surfaceReadout_;
    bool surfaceReadoutLoaded_ = false;
    SceneGlobalModel sceneGlobalModel_;
    FocusedSceneDataBinding focusedSceneData_;
    std::unique_ptr<ui::LandmarkThumbnails> thumbnails_;
    std::unique_ptr<LandmarkSearchIndex> searchIndex_;
    std::unique_ptr<PlaceNames> placeNames_;
    std::unique_ptr<ui::MainCommands> commands_;
    std::vector<QPointer<ui::AreoluxWindow>> windows_;
    QPointer<ui::SettingsWindow> settings_;
};

}  // namespace app
