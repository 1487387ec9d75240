/*
 * Builds a window around one ContentView and a menu bar made from the app's command set, and wires
 * the globe's menu requests to this window's place commands. The Find window and the Go to
 * Position dialog are made lazily, one of each per window, as children that go when the window is
 * deleted on close. goTo reads text first as a typed position and then as a landmark name. If the
 * globe has not drawn its first frame, the turn waits for it.
 */
#include "app/areolux_window.h"

#include <functional>

#include <QDir>
#include <QMenuBar>

#include "catalogue/globe_convention.h"
#include "catalogue/landmark_search_index.h"
#include "catalogue/position_text.h"
#include "globe/scene_coordinator.h"
#include "app/details_scene_view.h"
#include "globe/view/mars_view.h"
#include "marstime/typed_position.h"
#include "platform/scene/gl/scene_view.h"
#include "app/command_menu_bar.h"
#include "app/find_place_window.h"
#include "app/globe_image_export.h"
#include "app/go_to_position_dialog.h"
#include "app/surface_readout_line.h"

namespace ui {

AreoluxWindow::AreoluxWindow(MainCommands& commands, ContentViewInputs inputs, QWidget* parent) : QMainWindow(parent)
{
    // Closing deletes the window, and with it its ContentView and the child dialogs created below.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Areolux"));
    content_ = new ContentView(std::move(inputs), this);
    setCentralWidget(content_);
    menuBar_ = new CommandMenuBar(commands, menuBar());
    resize(1180, 760);

    globe::MarsView& globe = content_->detailsSceneView().marsView();
    export_ = new GlobeImageExport(globe, *this);
    connect(&globe, &globe::MarsView::goToPositionRequested, this, [this] { goToPosition(); });
    connect(&globe, &globe::MarsView::exportImageRequested, this, &AreoluxWindow::exportImage);
    // Nothing else on screen confirms a save: the status line says where the picture went.
    connect(export_, &GlobeImageExport::finished, this, [this](const QString& file, const QString&) {
        // An empty file name shows no message; the second string of finished is not used here.
        if (!file.isEmpty()) content_->surfaceReadoutLine().showMessage(tr("Picture saved to %1").arg(QDir::toNativeSeparators(file)));
    });
}

FindPlaceWindow& AreoluxWindow::findPlace(const LandmarkSearchIndex& index)
{
    // Made once per window and kept. If the Find window is deleted, the QPointer turns null and
    // the next call makes a new one.
    if (!find_) {
        find_ = new FindPlaceWindow(index, content_->categories(), content_->catalogueRoverSites(), this);
        connect(find_, &FindPlaceWindow::placeChosen, this, &AreoluxWindow::showPlace);
        connect(find_, &FindPlaceWindow::roverSiteChosen, content_, &ContentView::showRoverSite);
    }
    find_->present();
    return *find_;
}

void AreoluxWindow::showPlace(const LandmarkSearchResult& result)
{
    if (result.categoryPosition < 0) return;  // a landmark of no listed category cannot be shown
    content_->chooseLandmark(result.categoryPosition, result.index);
}

GoToPositionDialog& AreoluxWindow::goToPosition()
{
    if (!goTo_) {
        // Made once per window; each chosen position turns the content view directly.
        goTo_ = new GoToPositionDialog(placeLookup_, this);
        connect(goTo_, &GoToPositionDialog::positionChosen, content_, &ContentView::turnToPosition);
    }
    // Starts from where the globe looks now: the surface point at the centre of the view.
    const globe::MarsView& globe = content_->detailsSceneView().marsView();
    // The surface point under the centre of the globe widget. When surfacePositionAt finds none,
    // the dialog opens with empty text.
    const auto centre =
        content_->sceneCoordinator().surfacePositionAt(globe.width() / 2.0, globe.height() / 2.0);
    goTo_->present(centre ? QString::fromStdString(formatPositionText(*centre)) : QString());
    return *goTo_;
}

void AreoluxWindow::exportImage() { export_->start(); }

bool AreoluxWindow::goTo(const QString& place, const LandmarkSearchIndex& index)
{
    const std::string text = place.toStdString();
    std::function<void()> go;
    // Typed positions are tried before names, and without a lookup, so a place name here goes only
    // to the search index below.
    const auto typed = marstime::readTypedPosition(text);
    if (const auto* position = std::get_if<marstime::TypedPosition>(&typed)) {
        // North latitude and east longitude are converted to the globe's convention once, here,
        // and captured by value.
        go = [this, p = GlobeCoordinates{globeLatitudeFromNorth(position->latitude),
                                         globeLongitudeFromEast(position->eastLongitude)}] {
            content_->turnToPosition(p);
        };
    } else if (const std::optional<LandmarkSearchResult> found = index.bestMatch(text);
               found && found->categoryPosition >= 0) {
        // A match in no listed category counts as no match, so goTo returns false instead of
        // queueing a turn that would do nothing.
        go = [this, r = *found] { showPlace(r); };
    } else {
        return false;
    }
    // A turn starts from where the camera is: before the globe's first frame has placed it (a
    // window just opened), the turn waits for that frame.
    if (content_->sceneCoordinator().lastRenderer()) {
        go();
    } else {
        // Single-shot, so the turn runs once, on the first swapped frame. True is returned even
        // though nothing has turned yet.
        connect(&content_->detailsSceneView().marsView().sceneView(), &scene::SceneView::frameSwapped, this,
                std::move(go), Qt::SingleShotConnection);
    }
    return true;
}

}  // namespace ui
