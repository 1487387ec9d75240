// Measuring in a real Areolux window on the shipped catalogue and surface grids: View > Measure
// Distance typed, points laid by real clicks at places projected from the scene, a point
// dragged, Backspace, a double click closing the path, Escape; the profile panel's hover
// marking the globe and the path's hover marking the plot; the exports read back; the scale bar
// following the zoom. Pictures go to build/tests/app/ for review.

#include "app/areolux_app.h"
#include "app/areolux_window.h"
#include "app/command_menu_bar.h"
#include "app/content_view.h"
#include "app/details_scene_view.h"
#include "app/main_commands.h"
#include "catalogue/mars_data_manager.h"
#include "geometry/uq3d_scene_util.h"
#include "globe/scene_coordinator.h"
#include "globe/view/mars_view.h"
#include "imaging/cached_memory_image.h"
#include "measure/mars_geodesic.h"
#include "measure/view/measure_tool.h"
#include "measure/view/measure_workspace.h"
#include "measure/view/profile_panel.h"
#include "measure/view/profile_plot.h"
#include "platform/scene/gl/scene_view.h"
#include "view_test_support.h"
#include "look_from_above.h"

#include <QAction>
#include <QLabel>
#include <QTest>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

QString picturePath(const QString& name) { return QStringLiteral(AREOLUX_BINARY_DIR "/tests/app/") + name; }

class MeasureWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewtest::applyTheme(viewtest::Theme::light);
        app = std::make_unique<app::AreoluxApp>(MarsDataManager::shared(), imaging::CachedMemoryImage::shared());
        window = app->start();
        window->move(0, 0);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 5000));
        content = &window->contentView();
        coordinator = &content->sceneCoordinator();
        mars = &content->detailsSceneView().marsView();
        workspace = &content->measureWorkspace();
        tool = &workspace->tool();
        ASSERT_TRUE(viewtest::waitUntil([&] { return content->detailsSceneView().globeScale() >= 1.0; }, 30000));
        if (!mars->sceneView().glError().isEmpty()) GTEST_SKIP() << mars->sceneView().glError().toStdString();
    }

    void TearDown() override { app.reset(); }

    void waitUntilDrawn() { viewtest::waitUntil([&] { return mars->sceneView().isSettled(); }, 60000); }

    void look(double latitude, double eastLongitude, float orbit)
    {
        app_test::lookFromAbove(*coordinator, mars->sceneView(), latitude, eastLongitude, orbit);
    }

    QPointF onScreen(double latitude, double eastLongitude)
    {
        const scene::Vector3 world =
            UQ3DSceneUtil::vectorFromTheta(eastLongitude + 90, -latitude, coordinator->scene()->planetGeometry);
        const scene::Vector3 p = mars->sceneView().renderer().projectPoint(world);
        return {p.x, p.y};
    }

    // A click, then the frame that shows it (so the next pick sees the scene as it is).
    void clickAt(QPointF point)
    {
        viewtest::mouseClick(*mars, point);
        waitUntilDrawn();
    }

    std::unique_ptr<app::AreoluxApp> app;
    ui::AreoluxWindow* window = nullptr;
    ui::ContentView* content = nullptr;
    globe::SceneCoordinator* coordinator = nullptr;
    globe::MarsView* mars = nullptr;
    measure::MeasureWorkspace* workspace = nullptr;
    measure::MeasureTool* tool = nullptr;
};

void expectNearPoint(const measure::SurfacePoint& actual, double latitude, double eastLongitude)
{
    EXPECT_NEAR(actual.latitude, latitude, 0.15);
    EXPECT_NEAR(measure::longitudeMinus180To180(actual.eastLongitude - eastLongitude), 0, 0.15);
}

TEST_F(MeasureWindow, ClicksLayAPathThatDragsBackspaceDoubleClickAndEscapeChange)
{
    // View > Measure Distance, typed.
    QAction* item = window->commandMenuBar().action(ui::command_id::toggleMeasure);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isCheckable());
    look(0, 137, 16);
    QTest::keyClick(window, Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(workspace->isMeasuring());
    EXPECT_TRUE(item->isChecked());
    EXPECT_FALSE(workspace->panel().isVisible()) << "no path yet";

    // Three clicks, three points at once, where they were clicked.
    clickAt(onScreen(0, 132));
    clickAt(onScreen(0, 142));
    clickAt(onScreen(6, 137));
    ASSERT_EQ(tool->points().size(), 3u);
    expectNearPoint(tool->points()[0], 0, 132);
    expectNearPoint(tool->points()[1], 0, 142);
    expectNearPoint(tool->points()[2], 6, 137);
    EXPECT_FALSE(tool->isClosed());
    EXPECT_FALSE(coordinator->hasSelectedLandmark()) << "clicks while measuring select nothing";
    const std::vector<measure::SurfacePoint> laid = tool->points();
    EXPECT_NEAR(tool->measurement().totalKm, measure::measurePath(laid, false).totalKm, 1e-9);
    EXPECT_GT(tool->measurement().totalKm, 900);
    ASSERT_TRUE(viewtest::waitUntil([&] { return workspace->panel().isVisible(); }));
    EXPECT_FALSE(tool->profile().samples.empty());
    EXPECT_TRUE(workspace->panel().measures().text().contains(QStringLiteral("2 segments")));
    waitUntilDrawn();
    window->grab().save(picturePath(QStringLiteral("measure-path.png")));

    // Dragging the middle point farther east lengthens the path; the globe stays where it was.
    const double before = tool->measurement().totalKm;
    const float theta = coordinator->cameraParameters().theta;
    viewtest::mouseDrag(*mars, onScreen(0, 142), onScreen(0, 146), 8);
    waitUntilDrawn();
    expectNearPoint(tool->points()[1], 0, 146);
    EXPECT_GT(tool->measurement().totalKm, before + 150);
    EXPECT_FLOAT_EQ(coordinator->cameraParameters().theta, theta);

    // A drag away from the points turns the globe.
    viewtest::mouseDrag(*mars, onScreen(-8, 128), onScreen(-8, 120), 8);
    waitUntilDrawn();
    EXPECT_NE(coordinator->cameraParameters().theta, theta);
    EXPECT_EQ(tool->points().size(), 3u);
    look(0, 137, 16);

    // Hovering the plot marks the sample's place on the globe.
    measure::ProfilePlot& plot = workspace->panel().plot();
    const double middleKm = tool->profile().totalKm / 2;
    viewtest::mouseMove(plot, QPointF(plot.xOfDistance(middleKm) + 5, plot.height() / 2.0));
    viewtest::mouseMove(plot, QPointF(plot.xOfDistance(middleKm), plot.height() / 2.0));
    ASSERT_TRUE(tool->markedPlace().has_value());
    const measure::SurfacePoint marked = *tool->markedPlace();
    EXPECT_NEAR(measure::measureSegment(marked, tool->points()[1]).lengthKm +
                    measure::measureSegment(tool->points()[0], marked).lengthKm,
                measure::measureSegment(tool->points()[0], tool->points()[1]).lengthKm, 1.0)
        << "the mark lies on the first segment";
    waitUntilDrawn();
    window->grab().save(picturePath(QStringLiteral("measure-plot-hover.png")));

    // Hovering the path marks the plot at that distance.
    const QPointF onPath = onScreen(0, 135);
    viewtest::mouseMove(*mars, onPath + QPointF(0, 20));
    viewtest::mouseMove(*mars, onPath);
    ASSERT_TRUE(plot.markedDistance().has_value());
    EXPECT_NEAR(*plot.markedDistance(), measure::measureSegment(tool->points()[0], {0, 135}).lengthKm, 15);

    // Backspace removes the last point.
    QTest::keyClick(mars, Qt::Key_Backspace);
    EXPECT_EQ(tool->points().size(), 2u);

    // A double click: its first click lays the third point, its second closes the path into an
    // area.
    const QPointF third = onScreen(-6, 137);
    viewtest::mouseDoubleClick(*mars, third);
    waitUntilDrawn();
    EXPECT_EQ(tool->points().size(), 3u);
    ASSERT_TRUE(tool->isClosed());
    ASSERT_TRUE(tool->measurement().areaKm2.has_value());
    EXPECT_GT(*tool->measurement().areaKm2, 1e5);
    EXPECT_EQ(coordinator->cameraParameters().orbit, 16) << "no return to the default distance";
    window->grab().save(picturePath(QStringLiteral("measure-area.png")));

    // Escape leaves measuring: the path and panel go, clicks select again.
    QTest::keyClick(mars, Qt::Key_Escape);
    EXPECT_FALSE(workspace->isMeasuring());
    EXPECT_TRUE(tool->points().empty());
    EXPECT_FALSE(workspace->panel().isVisible());
    EXPECT_FALSE(item->isChecked());
}

TEST_F(MeasureWindow, ExportsReadBackToTheSameNumbers)
{
    workspace->setMeasuring(true);
    tool->addPoint({18.65, 226.2});
    tool->addPoint({-42.4, 70.5});
    const std::filesystem::path folder = std::filesystem::path(AREOLUX_BINARY_DIR) / "tests/app";
    const std::filesystem::path csv = folder / "measure-profile.csv", geojson = folder / "measure-path.geojson";
    ASSERT_EQ(workspace->writeProfile(csv), std::nullopt);
    ASSERT_EQ(workspace->writePath(geojson), std::nullopt);

    std::ifstream csvIn(csv);
    std::string line;
    std::getline(csvIn, line);
    EXPECT_EQ(line.rfind("distance_km,", 0), 0u);
    std::size_t rows = 0;
    double lastDistance = -1;
    while (std::getline(csvIn, line)) {
        lastDistance = std::stod(line.substr(0, line.find(',')));
        ++rows;
    }
    EXPECT_EQ(rows, tool->profile().samples.size());
    EXPECT_DOUBLE_EQ(lastDistance, tool->profile().totalKm);

    std::ifstream jsonIn(geojson);
    const nlohmann::json feature = nlohmann::json::parse(jsonIn);
    EXPECT_EQ(feature["geometry"]["type"], "LineString");
    EXPECT_DOUBLE_EQ(feature["geometry"]["coordinates"][0][1].get<double>(), 18.65);
    EXPECT_DOUBLE_EQ(feature["geometry"]["coordinates"][1][0].get<double>(), 70.5);
    EXPECT_DOUBLE_EQ(feature["properties"]["totalKm"].get<double>(), tool->measurement().totalKm);

    // Nothing to export: a refusal, no file.
    workspace->setMeasuring(false);
    const std::filesystem::path none = folder / "measure-none.csv";
    std::filesystem::remove(none);
    EXPECT_NE(workspace->writeProfile(none), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(none));
}

TEST_F(MeasureWindow, TheScaleBarFollowsTheZoomClearOfTheLegend)
{
    look(0, 137, 30);
    ASSERT_TRUE(viewtest::waitUntil([&] { return !mars->scaleBarText().isEmpty(); }));
    const QString far = mars->scaleBarText();
    look(0, 137, 12);
    ASSERT_TRUE(viewtest::waitUntil([&] { return mars->scaleBarText() != far; }));
    const QString near = mars->scaleBarText();
    EXPECT_TRUE(far.endsWith(QStringLiteral(" km"))) << far.toStdString();
    EXPECT_TRUE(near.endsWith(QStringLiteral(" km"))) << near.toStdString();
    EXPECT_LT(near.section(' ', 0, 0).toDouble(), far.section(' ', 0, 0).toDouble());
    // Bottom left, beside the legend of the elevation map, inside the view.
    const QRect bar = mars->scaleBarGeometry();
    EXPECT_LT(bar.left(), mars->width() / 3);
    EXPECT_GT(bar.top(), mars->height() / 2);
    EXPECT_GE(bar.left(), globe::MarsView::legendWidth);
    EXPECT_LE(bar.bottom(), mars->height());
    window->grab().save(picturePath(QStringLiteral("measure-scale-bar.png")));
}

}  // namespace
