// The readout status line and the rover sites in a real Areolux window on the shipped catalogue
// and surface grids, driven by real mouse moves and clicks at points projected from the scene,
// in light and dark themes. Pictures go to build/tests/app/ for review.

#include "app/areolux_app.h"
#include "catalogue/mars_data_manager.h"
#include "geometry/uq3d_scene_util.h"
#include "globe/rover_site_clock.h"
#include "globe/scene_coordinator.h"
#include "app/details_scene_view.h"
#include "globe/view/mars_view.h"
#include "imaging/cached_memory_image.h"
#include "platform/scene/gl/scene_view.h"
#include "app/areolux_window.h"
#include "app/command_menu_bar.h"
#include "app/content_view.h"
#include "ui/inspector_view.h"
#include "ui/inspector_view_popover.h"
#include "app/find_place_window.h"
#include "app/landmark_list_view.h"
#include "app/main_commands.h"
#include "ui/rover_site_page.h"
#include "app/surface_readout_line.h"
#include "view_test_support.h"
#include "look_from_above.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using viewtest::Theme;

QString picturePath(const QString& name) { return QStringLiteral(AREOLUX_BINARY_DIR "/tests/app/") + name; }

// A number of the readout after its label ("Elevation −6151 m" → −6151); NaN when absent.
double readoutValue(const QString& text, const QString& label)
{
    const QRegularExpression pattern(QRegularExpression::escape(label) + QStringLiteral(" ([\u2212]?[0-9.]+)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nan("");
    QString number = match.captured(1);
    number.replace(QChar(0x2212), QLatin1Char('-'));
    return number.toDouble();
}

class ReadoutWindow : public ::testing::TestWithParam<Theme> {
protected:
    void SetUp() override
    {
        viewtest::applyTheme(GetParam());
        app = std::make_unique<app::AreoluxApp>(MarsDataManager::shared(), imaging::CachedMemoryImage::shared());
        window = app->start();
        window->move(0, 0);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 5000));
        content = &window->contentView();
        coordinator = &content->sceneCoordinator();
        mars = &content->detailsSceneView().marsView();
        ASSERT_TRUE(viewtest::waitUntil([&] { return content->detailsSceneView().globeScale() >= 1.0; }, 30000));
        if (!mars->sceneView().glError().isEmpty()) GTEST_SKIP() << mars->sceneView().glError().toStdString();
    }

    void TearDown() override { app.reset(); }

    // Waits until the picture on screen, the projection and the picks show the scene as it is.
    void waitUntilDrawn() { viewtest::waitUntil([&] { return mars->sceneView().isSettled(); }, 60000); }

    // The camera straight above a place (planetocentric latitude, east longitude), settled.
    void look(double latitude, double eastLongitude, float orbit)
    {
        app_test::lookFromAbove(*coordinator, mars->sceneView(), latitude, eastLongitude, orbit);
    }

    // A real pointer move to `point` of the globe, from a little beside it (the window system
    // reports no move to where the pointer already is).
    void pointAt(QPointF point)
    {
        viewtest::mouseMove(*mars, point + QPointF(12, 9));
        viewtest::mouseMove(*mars, point);
    }

    // Where a point of the planet's surface is drawn, in the globe view's points.
    QPointF onScreen(double latitude, double eastLongitude)
    {
        const scene::Vector3 world =
            UQ3DSceneUtil::vectorFromTheta(eastLongitude + 90, -latitude, coordinator->scene()->planetGeometry);
        const scene::Vector3 p = mars->sceneView().renderer().projectPoint(world);
        return {p.x, p.y};
    }

    QString readout() { return content->surfaceReadoutLine().text(); }

    QString themeName() { return QString::fromLatin1(viewtest::themeName(GetParam())); }

    std::unique_ptr<app::AreoluxApp> app;
    ui::AreoluxWindow* window = nullptr;
    ui::ContentView* content = nullptr;
    globe::SceneCoordinator* coordinator = nullptr;
    globe::MarsView* mars = nullptr;
};

TEST_P(ReadoutWindow, ReadsTheSurfaceUnderThePointerAndNothingOverSpace)
{
    struct Place {
        const char* name;
        double latitude, longitude;
    };
    const Place olympus{"olympus", 18.65, 226.2}, hellas{"hellas", -42.4, 70.5};
    for (const Place& place : {olympus, hellas}) {
        look(place.latitude, place.longitude, 16);
        pointAt(onScreen(place.latitude, place.longitude));
        const QString text = readout();
        SCOPED_TRACE(text.toStdString());
        // The position read back is the one pointed at (to a pixel or so).
        const QRegularExpressionMatch position =
            QRegularExpression(QStringLiteral("^([0-9.]+)° ([NS]), ([0-9.]+)° E")).match(text);
        ASSERT_TRUE(position.hasMatch());
        const double latitude = position.captured(1).toDouble() * (position.captured(2) == "S" ? -1 : 1);
        EXPECT_NEAR(latitude, place.latitude, 0.1);
        EXPECT_NEAR(position.captured(3).toDouble(), place.longitude, 0.1);
        const double elevation = readoutValue(text, QStringLiteral("Elevation"));
        if (std::string_view(place.name) == olympus.name) {
            EXPECT_GT(elevation, 18000);
        } else {
            EXPECT_LT(elevation, -6000);
        }
        // Every quantity at once, whatever map is shown.
        for (const char* label : {"Free-air", "Bouguer", "Radial field"})
            EXPECT_FALSE(std::isnan(readoutValue(text, QString::fromLatin1(label)))) << label;
        window->grab().save(picturePath(QStringLiteral("readout-%1-%2.png").arg(place.name, themeName())));
    }

    // The values do not depend on the map shown.
    const QString onElevationMap = readout();
    content->chooseMap(2);
    waitUntilDrawn();
    pointAt(onScreen(hellas.latitude, hellas.longitude));
    EXPECT_EQ(readout(), onElevationMap);

    // The globe turning under a still pointer updates the line.
    look(hellas.latitude, hellas.longitude + 30, 16);
    EXPECT_NE(readout(), onElevationMap);
    EXPECT_TRUE(readout().contains(QStringLiteral("100.")) || readout().contains(QStringLiteral("99.")))
        << readout().toStdString();

    // Over space beside the planet the line is blank.
    look(0, 0, 40);
    const QPointF corner(8, 8);
    ASSERT_FALSE(coordinator->surfacePointAt(corner.x(), corner.y()));
    pointAt(onScreen(0, 0));
    EXPECT_FALSE(readout().isEmpty());
    viewtest::mouseMove(*mars, corner);
    EXPECT_TRUE(readout().isEmpty());
}

TEST_P(ReadoutWindow, RoverSitesShowTheirSolAndOpenInTheInspector)
{
    // View > Show Rover Sites, typed.
    QAction* item = window->commandMenuBar().action(ui::command_id::toggleRoverSites);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(coordinator->showsRoverSites());
    ASSERT_EQ(coordinator->roverSites().size(), 4u);
    EXPECT_TRUE(item->isChecked());

    // A copy: turning the sites off and on again replaces the coordinator's list.
    const std::vector<RoverSite> sites = coordinator->roverSites();
    const auto curiosity = std::find_if(sites.begin(), sites.end(), [](const RoverSite& s) { return s.rover == "Curiosity"; });
    ASSERT_NE(curiosity, sites.end());
    const long position = long(curiosity - sites.begin());

    // Pangboche chosen in the list names the window.
    ui::LandmarkListView& list = content->landmarkList();
    const std::vector<MarsLandmark>& listed = content->currentLandmarks();
    const auto pangboche = std::find_if(listed.begin(), listed.end(),
                                        [](const MarsLandmark& l) { return l._feature() == "Pangboche"; });
    ASSERT_NE(pangboche, listed.end());
    const QModelIndex row = list.model()->index(int(pangboche - listed.begin()), 0);
    list.scrollTo(row);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualRect(row).center());
    ASSERT_TRUE(viewtest::waitUntil([&] { return content->selection() && content->selection()->_feature() == "Pangboche"; }, 5000));
    QLabel& header = content->detailsSceneView().titleLabel();
    EXPECT_EQ(header.text(), "Pangboche");
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Pangboche — Areolux"));
    waitUntilDrawn();  // the turn to Pangboche has ended
    look(curiosity->latitudeDeg, curiosity->eastLongitudeDeg, 14);
    const scene::Vector3 marker =
        mars->sceneView().renderer().projectPoint(coordinator->scene()->roverMarkers[std::size_t(position)]->worldPosition());
    const QPointF at(marker.x, marker.y);
    EXPECT_EQ(coordinator->roverSiteAt(at.x(), at.y()), position) << "the marker is above the dots";

    // Hovering names the rover with its sol and local time now.
    pointAt(at);
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    const QString label = mars->bottomLabelString();
    EXPECT_TRUE(label.startsWith(QStringLiteral("Curiosity · Sol ") +
                                 QString::fromStdString(globe::roverSolLabel("Curiosity", now)->sol) + " · "))
        << label.toStdString();
    waitUntilDrawn();
    window->grab().save(picturePath(QStringLiteral("rover-hover-%1.png").arg(themeName())));

    // A click on the diamond shows the mission in the inspector beside the globe, and the title
    // bar and the window say the same.
    viewtest::mouseClick(*mars, at);
    ASSERT_TRUE(viewtest::waitUntil([&] { return coordinator->selectedRoverSite().has_value(); }, 5000));
    EXPECT_EQ(coordinator->selectedRoverSite()->rover, "Curiosity");
    EXPECT_EQ(header.text(), "Curiosity");
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Curiosity — Areolux"));
    ASSERT_TRUE(viewtest::waitUntil([&] { return content->inspectorOpened(); }, 5000));
    ui::RoverSitePage* page = content->detailsSceneView().inspectorView().roverSitePage();
    ASSERT_TRUE(viewtest::waitUntil([&] { return page->isVisible(); }, 5000));
    EXPECT_EQ(page->rover()->text(), "Curiosity");
    EXPECT_EQ(page->siteName()->text(), "Bradbury Landing");
    EXPECT_EQ(page->landing()->text(), "Landed 6 August 2012, 05:17 UTC");
    EXPECT_EQ(page->position()->text(), "4.59° S, 137.44° E");
    EXPECT_TRUE(page->clock()->text().startsWith("Today: Sol ")) << page->clock()->text().toStdString();
    EXPECT_TRUE(page->daylight()->text().contains(globe::sunIsUp(*curiosity, now) ? "Sun is up" : "night"));
    waitUntilDrawn();
    window->grab().save(picturePath(QStringLiteral("rover-inspector-%1.png").arg(themeName())));

    // A landmark chosen in the list takes the inspector and the title back.
    content->setSelection(content->currentLandmarks().front());
    EXPECT_FALSE(coordinator->selectedRoverSite());
    EXPECT_EQ(header.text(), QString::fromStdString(*content->currentLandmarks().front()._feature()));
    EXPECT_TRUE(viewtest::waitUntil([&] { return !page->isVisible(); }, 5000));
    content->setSelection(std::nullopt);

    // Turning the sites off removes the markers and the site shown.
    QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(coordinator->showsRoverSites());
    EXPECT_TRUE(coordinator->scene()->roverMarkers.empty());
    EXPECT_FALSE(coordinator->selectedRoverSite());
    EXPECT_FALSE(item->isChecked());

    // Find takes rovers and their sites by name: the sites come on, the mission is selected.
    for (const char* typed : {"curiosity", "bradbury"}) {
        SCOPED_TRACE(typed);
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        ui::FindPlaceWindow* find = window->findChild<ui::FindPlaceWindow*>();
        ASSERT_NE(find, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(find, 5000));
        QTest::keyClick(&find->searchField(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&find->searchField(), QString::fromUtf8(typed));
        ASSERT_FALSE(find->siteResults().empty());
        EXPECT_EQ(find->siteResults().front().rover, "Curiosity");
        QTest::keyClick(&find->searchField(), Qt::Key_Return);
        EXPECT_TRUE(coordinator->showsRoverSites());
        ASSERT_TRUE(coordinator->selectedRoverSite().has_value());
        EXPECT_EQ(coordinator->selectedRoverSite()->rover, "Curiosity");
        EXPECT_EQ(header.text(), "Curiosity");
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 5000));
        QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);  // off again
        EXPECT_FALSE(coordinator->showsRoverSites());
    }

    // On a compact window the mission shows in the inspector sheet.
    content->setInspectorOpened(false);
    window->resize(720, 640);
    QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(coordinator->showsRoverSites());
    look(curiosity->latitudeDeg, curiosity->eastLongitudeDeg, 14);
    const scene::Vector3 compact =
        mars->sceneView().renderer().projectPoint(coordinator->scene()->roverMarkers[std::size_t(position)]->worldPosition());
    pointAt(QPointF(compact.x, compact.y));
    viewtest::mouseClick(*mars, QPointF(compact.x, compact.y));
    ASSERT_TRUE(viewtest::waitUntil([&] { return content->inspectorSheetOpened(); }, 5000));
    ui::RoverSitePage* sheetPage = content->detailsSceneView().inspectorPopover().roverSitePage();
    ASSERT_TRUE(viewtest::waitUntil([&] { return sheetPage->isVisible(); }, 5000));
    EXPECT_EQ(sheetPage->siteName()->text(), "Bradbury Landing");
    viewtest::pump(500);
    viewtest::savePicture(*window, "rover-sheet-" + std::string(viewtest::themeName(GetParam())));
    content->setInspectorSheetOpened(false);
}

INSTANTIATE_TEST_SUITE_P(Themes, ReadoutWindow, ::testing::Values(Theme::light, Theme::dark),
                         [](const auto& info) { return viewtest::themeName(info.param); });

}  // namespace
