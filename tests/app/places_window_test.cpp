// Finding places in a real window: the Find window, Go to Position, --goto, the globe's menu
// and Export Image, driven by typed keys and mouse clicks on a five-category catalogue.

#include "app_test_fixture.h"
#include "window_steps.h"

#include "catalogue/landmark_search_index.h"
#include "catalogue/position_text.h"
#include "geometry/uq3d_scene_util.h"
#include "globe/scene_coordinator.h"
#include "globe_points.h"
#include "program_run.h"
#include "app/areolux_window.h"
#include "app/find_place_window.h"
#include "app/globe_image_export.h"
#include "app/go_to_position_dialog.h"
#include "app/landmark_list_view.h"
#include "app/surface_readout_line.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

using app_test::activate;
using app_test::globeReady;
using app_test::settle;
using app_test::type;

const std::filesystem::path pictures = std::filesystem::path(AREOLUX_BINARY_DIR) / "tests" / "view";

class PlacesWindowTest : public app_test::WindowTest {
protected:
    globe::MarsView& mars() { return content().detailsSceneView().marsView(); }
    const MarsLandmark& landmarkNamed(const char* name)
    {
        for (const MarsLandmark& l : fixture_.catalogue().allLandmarks()) {
            if (l._feature() == std::optional<std::string>(name)) return l;
        }
        throw std::runtime_error(name);
    }
    // The open popup menu of the globe, once it shows.
    QMenu* globeMenu()
    {
        QMenu* menu = nullptr;
        viewtest::waitUntil([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->objectName() == "globeMenu" && menu->isVisible();
        }, 5000);
        return menu;
    }
    QAction* action(QMenu& menu, const char* name)
    {
        for (QAction* a : menu.actions()) {
            if (a->objectName() == name) return a;
        }
        return nullptr;
    }
};

// --- Find Place… ---

TEST_F(PlacesWindowTest, ChoosingAFindResultSwitchesTheCategorySelectsTheRowAndTurnsTheGlobe)
{
    ASSERT_TRUE(globeReady(content()));
    ui::FindPlaceWindow* find = nullptr;
    // Ctrl+F in the window: the Find window comes up with the keys in its field.
    const auto openFind = [&] {
        if (!activate(fixture_.app(), window_)) return false;
        type(Qt::Key_F, Qt::ControlModifier);
        find = window_->findChild<ui::FindPlaceWindow*>();
        return find && QTest::qWaitForWindowActive(find, 5000) &&
               viewtest::waitUntil([&] { return QApplication::focusWidget() == &find->searchField(); }, 5000);
    };
    ASSERT_TRUE(openFind());
    EXPECT_EQ(fixture_.app().activeWindow(), window_) << "the Find window counts as its Areolux window";

    // A typo; the row shows name, kind, diameter and the category's own title.
    QTest::keyClicks(&find->searchField(), "near valis");
    QTreeWidget& results = find->resultList();
    ASSERT_GE(results.topLevelItemCount(), 1);
    const QTreeWidgetItem* first = results.topLevelItem(0);
    EXPECT_EQ(first->text(0), "Near Vallis");
    EXPECT_EQ(first->text(1), "Vallis");
    EXPECT_EQ(first->text(2), "300 km");
    EXPECT_EQ(first->text(3), "Valleys");
    EXPECT_TRUE(std::filesystem::exists(viewtest::savePicture(*find, "find-place-typo")));

    // Escape closes it and changes nothing.
    type(Qt::Key_Escape);
    EXPECT_FALSE(find->isVisible());
    EXPECT_EQ(coordinator().categorySelection(), 0);

    // Opened again, the last text is there; Enter chooses the first result.
    ASSERT_TRUE(openFind());
    EXPECT_EQ(find->searchField().selectedText(), "near valis");
    type(Qt::Key_Return);
    EXPECT_FALSE(find->isVisible());
    settle();
    const MarsLandmark& near = landmarkNamed("Near Vallis");
    EXPECT_EQ(coordinator().categorySelection(), 1);
    EXPECT_EQ(content().sidebarTitle(), "VALLES");
    ASSERT_TRUE(content().selection().has_value());
    EXPECT_EQ(content().selection()->_index(), near._index());
    const QModelIndex row = content().landmarkList().currentIndex();
    ASSERT_TRUE(row.isValid());
    EXPECT_EQ(content().currentLandmarks()[std::size_t(row.row())]._index(), near._index());
    EXPECT_TRUE(content().landmarkList().selectionModel()->isSelected(row));
    EXPECT_TRUE(viewtest::waitUntil([&] { return coordinator().target().index == near._index(); }, 5000))
        << "the turn to its dot has started";
    EXPECT_TRUE(viewtest::waitUntil([&] { return coordinator().scene()->selectedIndex == near._index(); }))
        << "and lands on it";

    // Down moves through the results from the field; a double click chooses too.
    ASSERT_TRUE(openFind());
    QTest::keyClicks(&find->searchField(), "vallis");
    ASSERT_EQ(results.topLevelItemCount(), 2);
    type(Qt::Key_Down);
    EXPECT_EQ(results.indexOfTopLevelItem(results.currentItem()), 1);
    type(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&find->searchField(), "olympus");
    ASSERT_GE(results.topLevelItemCount(), 1);
    const QRect cell = results.visualItemRect(results.topLevelItem(0));
    viewtest::mouseDoubleClick(*results.viewport(), cell.center());
    settle();
    EXPECT_FALSE(find->isVisible());
    EXPECT_EQ(coordinator().categorySelection(), 2);
    ASSERT_TRUE(content().selection().has_value());
    EXPECT_EQ(content().selection()->_feature(), std::optional<std::string>("Olympus Mons"));
}

// --- Go to Position…, --goto ---

TEST_F(PlacesWindowTest, GoToTurnsToAPositionOrTheBestMatchingNameAndRefusesWhatIsNeither)
{
    ASSERT_TRUE(globeReady(content()));
    const LandmarkSearchIndex& index = fixture_.app().searchIndex();

    // A name with a typo: shown as the Find window shows it.
    ASSERT_TRUE(window_->goTo("Olympas Mons", index));
    settle();
    EXPECT_EQ(coordinator().categorySelection(), 2);
    ASSERT_TRUE(content().selection().has_value());
    EXPECT_EQ(content().selection()->_feature(), std::optional<std::string>("Olympus Mons"));

    // A position: a turn to above it (theta is the globe longitude, phi the negated latitude);
    // the selection stays.
    ASSERT_TRUE(window_->goTo("18.4N, 77.5E", index));
    globe::SceneTargetRotationParameters target = coordinator().target();
    EXPECT_EQ(target.index, -1);
    EXPECT_NEAR(target.endTheta, 77.5 + 90, 0.05);
    EXPECT_NEAR(target.endPhi, 18.4, 0.05);
    EXPECT_EQ(content().selection()->_feature(), std::optional<std::string>("Olympus Mons"));
    // Every way of typing a position: signed decimals, letters without the comma.
    for (const char* typed : {"-4.59, 137.44", "4.59S 137.44E", "S 4.59 W 222.56"}) {
        ASSERT_TRUE(window_->goTo(typed, index)) << typed;
        target = coordinator().target();
        EXPECT_NEAR(std::remainder(target.endTheta - (137.44 + 90), 360), 0, 0.05) << typed;
        EXPECT_NEAR(target.endPhi, -4.59, 0.05) << typed;
    }

    // Neither: nothing changes.
    EXPECT_FALSE(window_->goTo("zzyzx qq", index));
    EXPECT_FALSE(window_->goTo("", index));
    EXPECT_EQ(coordinator().categorySelection(), 2);

    // The dialog: a text that is no position gets a message and the dialog stays.
    type(Qt::Key_G, Qt::ControlModifier);
    auto* dialog = window_->findChild<ui::GoToPositionDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, 5000));
    ASSERT_TRUE(viewtest::waitUntil([&] { return QApplication::focusWidget() == &dialog->positionField(); }, 5000));
    EXPECT_FALSE(dialog->positionField().text().isEmpty()) << "it starts at the centre of the view";
    QTest::keyClicks(&dialog->positionField(), "zzyzx qq");
    type(Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->message().isVisible());
    EXPECT_TRUE(dialog->message().text().contains("4.59S, 137.44E")) << dialog->message().text().toStdString();
    EXPECT_TRUE(dialog->message().text().contains("landmark or rover site")) << dialog->message().text().toStdString();
    EXPECT_TRUE(std::filesystem::exists(viewtest::savePicture(*dialog, "go-to-position-refused")));
    type(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&dialog->positionField(), "4.59S, 137.44E");
    EXPECT_FALSE(dialog->message().isVisible()) << "the message goes with the text it spoke of";
    type(Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    target = coordinator().target();
    EXPECT_NEAR(target.endTheta, 137.44 + 90, 0.05);
    EXPECT_NEAR(target.endPhi, -4.59, 0.05);

    // Names too, as every typed position takes them: the landmark Find ranks first (typos and case
    // forgiven; the rover sites go through the same lookup, which has its own tests).
    struct Named {
        const char* typed;
        double latitude, eastLongitude;
    };
    for (const Named& named : {Named{"gale", -5.4, 137.8}, Named{"Olympas Mons", 18.6, 226.2}}) {
        SCOPED_TRACE(named.typed);
        ASSERT_TRUE(activate(fixture_.app(), window_));
        type(Qt::Key_G, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, 5000));
        ASSERT_TRUE(viewtest::waitUntil([&] { return QApplication::focusWidget() == &dialog->positionField(); }, 5000));
        type(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&dialog->positionField(), QString::fromUtf8(named.typed));
        type(Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible()) << dialog->message().text().toStdString();
        target = coordinator().target();
        EXPECT_NEAR(std::remainder(target.endTheta - (named.eastLongitude + 90), 360), 0, 0.01);
        EXPECT_NEAR(target.endPhi, named.latitude, 0.01);
    }
}

TEST(AreoluxGoTo, AnUnknownPlaceStartsNormallyAndSaysSoOnOneLine)
{
    const std::string program = shellQuoted(AREOLUX_PROGRAM) + " --startup-report --goto ";
    const ProgramRun unknown = runCommand(program + shellQuoted("zzyzx qq"));
    EXPECT_EQ(unknown.status, 0) << unknown.err;
    EXPECT_NE(unknown.out.find("first frame"), std::string::npos) << "it started: " << unknown.out;
    EXPECT_NE(unknown.err.find("areolux: --goto 'zzyzx qq': no landmark or position like that; starting without it\n"),
              std::string::npos)
        << unknown.err;
    for (const char* place : {"Jezzero", "18.4N, 77.5E"}) {
        const ProgramRun run = runCommand(program + shellQuoted(place));
        EXPECT_EQ(run.status, 0) << place << ": " << run.err;
        EXPECT_EQ(run.err.find("--goto"), std::string::npos) << place << ": " << run.err;
    }
}

// --- The globe's menu ---

TEST_F(PlacesWindowTest, TheGlobesMenuCopiesThePositionAndNameUnderThePointer)
{
    ASSERT_TRUE(globeReady(content()));
    const MarsLandmark& gale = landmarkNamed("Gale");
    globe::testing::face(coordinator(), gale, coordinator().cameraMinZ());
    ASSERT_TRUE(globeReady(content()));
    const std::optional<QPointF> dot = globe::testing::dotOnScreen(coordinator(), mars(), gale._index());
    ASSERT_TRUE(dot.has_value());
    // The pointer lands on a whole point: the position under it may be up to half a point's
    // diagonal from the dot's centre, besides the text's rounding to hundredths.
    const scene::Renderer& renderer = mars().sceneView().renderer();
    const scene::NodePtr& planet = coordinator().scene()->planetNode;
    const auto onScreen = [&](double longitude) {
        const scene::Vector3 p = renderer.projectPoint(planet->convertPosition(
            UQ3DSceneUtil::vectorFromTheta(longitude, gale._latitude(), 8.1), nullptr));
        return QPointF(p.x, p.y);
    };
    const QPointF degree = onScreen(gale._longitude() + 1) - onScreen(gale._longitude());
    const double tolerance = 0.005 + 0.71 / std::hypot(degree.x(), degree.y());

    // Over Gale's dot: both copies; the coordinates are Gale's within the text's rounding.
    viewtest::mouseClick(mars(), *dot, Qt::RightButton);
    QMenu* menu = globeMenu();
    ASSERT_NE(menu, nullptr);
    QAction* copyCoordinates = action(*menu, "copyCoordinates");
    ASSERT_NE(copyCoordinates, nullptr);
    EXPECT_TRUE(copyCoordinates->isEnabled());
    ASSERT_NE(action(*menu, "copyLandmarkName"), nullptr);
    ASSERT_NE(action(*menu, "goToPosition"), nullptr);
    ASSERT_NE(action(*menu, "exportImage"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(viewtest::savePicture(*menu, "globe-menu-over-gale")));
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copyCoordinates).center());
    ASSERT_TRUE(viewtest::waitUntil([] { return !QGuiApplication::clipboard()->text().isEmpty(); }, 5000));
    const QString copied = QGuiApplication::clipboard()->text();
    const std::optional<GlobeCoordinates> position = parsePositionText(copied.toStdString());
    ASSERT_TRUE(position.has_value()) << copied.toStdString();
    EXPECT_NEAR(position->latitude, gale._latitude(), tolerance) << copied.toStdString();
    EXPECT_NEAR(position->longitude, gale._longitude(), tolerance) << copied.toStdString();

    viewtest::mouseClick(mars(), *dot, Qt::RightButton);
    menu = globeMenu();
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action(*menu, "copyLandmarkName")).center());
    EXPECT_TRUE(viewtest::waitUntil([] { return QGuiApplication::clipboard()->text() == "Gale"; }, 5000));
    EXPECT_FALSE(content().selection().has_value()) << "a right-click selects nothing";

    // Over bare planet: coordinates, no name. Over empty space: nothing to copy.
    globe::testing::face(coordinator(), gale, 20);
    ASSERT_TRUE(globeReady(content()));
    const std::optional<QPointF> bare = globe::testing::barePlanetPoint(coordinator(), mars());
    ASSERT_TRUE(bare.has_value());
    viewtest::mouseClick(mars(), *bare, Qt::RightButton);
    menu = globeMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(action(*menu, "copyCoordinates")->isEnabled());
    EXPECT_EQ(action(*menu, "copyLandmarkName"), nullptr);
    QTest::keyClick(menu, Qt::Key_Escape);
    viewtest::mouseClick(mars(), QPointF(4, 4), Qt::RightButton);
    menu = globeMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(action(*menu, "copyCoordinates")->isEnabled());
    EXPECT_EQ(action(*menu, "copyLandmarkName"), nullptr);
    // "Go to Position…" from the menu opens the window's dialog.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action(*menu, "goToPosition")).center());
    auto* dialog = window_->findChild<ui::GoToPositionDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(viewtest::waitUntil([&] { return dialog->isVisible(); }, 5000));
    dialog->reject();
}

// --- Export Image… ---

// The globe's disc in a picture: centre and radius in pixels, from the rows and columns in
// which more than 1 % of the pixels are lit (the sky's specks light fewer).
struct Disc {
    double x = 0, y = 0, radius = 0;
};
Disc discIn(const QImage& picture)
{
    std::vector<int> rows(std::size_t(picture.height())), columns(std::size_t(picture.width()));
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qRed(line[x]) + qGreen(line[x]) + qBlue(line[x]) > 60) ++rows[std::size_t(y)], ++columns[std::size_t(x)];
        }
    }
    const auto span = [](const std::vector<int>& counts, int least) {
        int first = -1, last = -1;
        for (int i = 0; i < int(counts.size()); ++i) {
            if (counts[std::size_t(i)] > least) last = i, first = first < 0 ? i : first;
        }
        return std::pair{first, last};
    };
    const auto [top, bottom] = span(rows, picture.width() / 100);
    const auto [left, right] = span(columns, picture.height() / 100);
    return {(left + right + 1) / 2.0, (top + bottom + 1) / 2.0, (right - left + bottom - top + 2) / 4.0};
}

TEST_F(PlacesWindowTest, AnExportedPictureFramesTheGlobeAsTheWindowDoes)
{
    // The test catalogue's maps have no pictures: a light planet shows its disc against the sky.
    coordinator().scene()->planetMaterial->diffuse.setColor(scene::Color{0.8f, 0.55f, 0.4f, 1});
    ASSERT_TRUE(globeReady(content()));
    const std::filesystem::path file = pictures / "export-4000x2500.png";
    std::filesystem::create_directories(pictures);
    std::filesystem::remove(file);

    // Through the dialogs, as a user does it: Ctrl+E, a chosen size, a file name.
    ui::GlobeImageExport& exporter = window_->imageExport();
    QSignalSpy finished(&exporter, &ui::GlobeImageExport::finished);
    type(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(viewtest::waitUntil([&] { return exporter.sizeDialog() && exporter.sizeDialog()->isVisible(); }, 30000));
    QDialog& sizes = *exporter.sizeDialog();
    // Keys go where the keyboard focus is, which a dialog has only once its window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sizes, 30000));
    auto* chosen = sizes.findChild<QAbstractButton*>("chosenSize");
    ASSERT_NE(chosen, nullptr);
    QTest::mouseClick(chosen, Qt::LeftButton, {}, QPoint(8, chosen->height() / 2));  // on its round button
    for (const auto& [name, value] : {std::pair{"exportWidth", "4000"}, std::pair{"exportHeight", "2500"}}) {
        auto* side = sizes.findChild<QSpinBox*>(name);
        ASSERT_TRUE(side && side->isEnabled());
        side->setFocus();
        QTest::keyClick(side, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(side, value);
    }
    EXPECT_TRUE(std::filesystem::exists(viewtest::savePicture(sizes, "export-size-dialog")));
    ASSERT_TRUE(activate(fixture_.app(), &sizes));  // Return goes to the dialog, as a user sees it
    type(Qt::Key_Return);
    ASSERT_TRUE(viewtest::waitUntil([&] { return exporter.fileDialog() && exporter.fileDialog()->isVisible(); }, 30000));
    // The size dialog closing hands the activation back to the main window, and without a
    // window manager (as here) that can come after the file dialog took it: activate it as a
    // click on it would.
    ASSERT_TRUE(activate(fixture_.app(), exporter.fileDialog()));
    EXPECT_EQ(exporter.fileDialog()->directory().absolutePath(), QDir(ui::GlobeImageExport::startFolder()).absolutePath());
    auto* name = exporter.fileDialog()->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QString::fromStdString(file.string()));
    type(Qt::Key_Return);
    ASSERT_TRUE(viewtest::waitUntil([&] { return finished.count() == 1; }, 120000));
    EXPECT_EQ(finished.front().at(1).toString(), "");
    EXPECT_EQ(finished.front().at(0).toString().toStdString(), file.string());
    // The status line says where it went.
    EXPECT_EQ(content().surfaceReadoutLine().text().toStdString(), "Picture saved to " + file.string());

    const QImage exported = QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(exported.size(), QSize(4000, 2500));
    const QImage shown = mars().sceneView().grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    shown.save(QString::fromStdString((pictures / "export-window-globe.png").string()));
    const Disc there = discIn(exported), here = discIn(shown);
    ASSERT_GT(here.radius, 20);
    // Offsets from the picture's centre and the radius, in picture heights (the field of view is
    // vertical): the same in both within about a pixel of the window.
    const double tolerance = 1.5 / shown.height();
    EXPECT_NEAR(there.radius / exported.height(), here.radius / shown.height(), tolerance);
    EXPECT_NEAR((there.x - exported.width() / 2.0) / exported.height(), (here.x - shown.width() / 2.0) / shown.height(),
                tolerance);
    EXPECT_NEAR((there.y - exported.height() / 2.0) / exported.height(),
                (here.y - shown.height() / 2.0) / shown.height(), tolerance);

    // What the file dialog keeps of itself (last folder, history) went to the app's passing
    // folder, not the user's settings, and goes with the app.
    viewtest::pump(50);
    const QString kept = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    EXPECT_FALSE(kept.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)))
        << kept.toStdString();
    fixture_.reset();
    EXPECT_FALSE(QFileInfo::exists(kept)) << kept.toStdString();
}

TEST_F(PlacesWindowTest, AnExportThatCannotBeWrittenSaysWhyAndLeavesNothing)
{
    ASSERT_TRUE(globeReady(content()));
    ui::GlobeImageExport& exporter = window_->imageExport();
    const QString unwritable = exporter.write(QSize(64, 48), QStringLiteral("/proc/areolux-globe.png"));
    EXPECT_TRUE(unwritable.contains("/proc")) << unwritable.toStdString();
    const QString missing = exporter.write(QSize(64, 48), QStringLiteral("/no/such/folder/globe.jpg"));
    EXPECT_TRUE(missing.contains("/no/such/folder")) << missing.toStdString();
    const QString gif = exporter.write(QSize(64, 48), QString::fromStdString((pictures / "globe.gif").string()));
    EXPECT_TRUE(gif.contains(".png")) << gif.toStdString();
    EXPECT_FALSE(std::filesystem::exists(pictures / "globe.gif"));

    // A JPEG at the window's size is written whole.
    const std::filesystem::path jpeg = pictures / "export-window-size.jpg";
    EXPECT_EQ(exporter.write(exporter.windowPixels(), QString::fromStdString(jpeg.string())), "");
    EXPECT_EQ(QImage(QString::fromStdString(jpeg.string())).size(), exporter.windowPixels());
}

TEST(GlobeImageExportFolder, StartsInPicturesAndInHomeOnlyWhenThereIsNoPicturesFolder)
{
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir user;
    qputenv("HOME", user.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");  // no user-dirs.dirs: Pictures is $HOME/Pictures
    const QString withoutPictures = ui::GlobeImageExport::startFolder();
    QDir(user.path()).mkdir(QStringLiteral("Pictures"));
    const QString withPictures = ui::GlobeImageExport::startFolder();
    qputenv("HOME", home);
    if (!config.isNull()) qputenv("XDG_CONFIG_HOME", config);
    EXPECT_EQ(withoutPictures, user.path());
    EXPECT_EQ(withPictures, QDir(user.path()).filePath(QStringLiteral("Pictures")));
}

}  // namespace
