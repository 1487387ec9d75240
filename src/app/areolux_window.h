#pragma once
// The app's one window kind: a main window titled "Areolux" whose content is a ContentView and
// whose menu bar is built from the app's command set. It deletes itself when closed, taking its
// ContentView (and with it the window's SceneData and SceneCoordinator) along.
//
// It also carries the window's place commands: "Find Place…", "Go to Position…" and "Export
// Image…" (from the menu bar or the globe's menu), and goTo for the command line's --goto.

#include <QMainWindow>
#include <QPointer>

#include "app/content_view.h"
#include "marstime/typed_position.h"

class LandmarkSearchIndex;
struct LandmarkSearchResult;

namespace ui {

class CommandMenuBar;
class FindPlaceWindow;
class GlobeImageExport;
class GoToPositionDialog;
class MainCommands;

class AreoluxWindow : public QMainWindow {
    Q_OBJECT
public:
    AreoluxWindow(MainCommands& commands, ContentViewInputs inputs, QWidget* parent = nullptr);

    ContentView& contentView() { return *content_; }
    CommandMenuBar& commandMenuBar() { return *menuBar_; }

    // "Find Place…": the window's Find window over `index` (the app's), shown and focused.
    FindPlaceWindow& findPlace(const LandmarkSearchIndex& index);
    // Shows a search result as if its category and then its row had been chosen in the sidebar.
    void showPlace(const LandmarkSearchResult& result);
    // "Go to Position…": the dialog, shown with the position at the centre of the globe. It
    // takes place names through `lookup` (set before the first use; none: positions only).
    GoToPositionDialog& goToPosition();
    void setPlaceLookup(marstime::PlaceLookup lookup) { placeLookup_ = std::move(lookup); }
    // "Export Image…".
    GlobeImageExport& imageExport() { return *export_; }
    void exportImage();

    // Turns the window to `place`: a position in the catalogue's format, else the landmark whose
    // name matches best (as showPlace). False, changing nothing, when it is neither.
    bool goTo(const QString& place, const LandmarkSearchIndex& index);

private:
    ContentView* content_ = nullptr;
    CommandMenuBar* menuBar_ = nullptr;
    QPointer<FindPlaceWindow> find_;
    QPointer<GoToPositionDialog> goTo_;
    marstime::PlaceLookup placeLookup_;
    GlobeImageExport* export_ = nullptr;
};

}  // namespace ui
