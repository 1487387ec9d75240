// The globe on screen (MarsView) in the detail area of a real window, with the shipped
// catalogue, driven by real mouse, wheel, key, touch and touchpad events. Positions on the
// globe come from projecting the dots through the renderer.

#include <QAbstractButton>
#include <QApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "globe_view_fixture.h"
#include "platform/scene/gl/scene_view.h"
#include "view_test_support.h"

namespace globe {
namespace {

using viewtest::waitUntil;

// --- Gestures ---

TEST_F(GlobeViewTest, AHundredPointDragTurnsTheGlobe)
{
    open();
    const SceneCameraParameters before = coordinator().cameraParameters();
    const scene::Vector3 start = coordinator().scene()->cameraNode->position();
    const QPointF centre(mars().width() / 2.0, mars().height() / 2.0);
    viewtest::mouseDrag(mars(), centre - QPointF(50, 0), centre + QPointF(50, 0), 10);
    EXPECT_FALSE(coordinator().gamePadPressed());
    EXPECT_FALSE(mars().isDragging());
    ASSERT_TRUE(host->waitFrames(3));
    const SceneCameraParameters after = coordinator().cameraParameters();
    EXPECT_GT(std::abs(after.theta - before.theta), 1.0f) << "dragging to the right turns theta";
    const scene::Vector3 end = coordinator().scene()->cameraNode->position();
    EXPECT_GT(std::abs(end.x - start.x) + std::abs(end.z - start.z), 0.1f);
}

TEST_F(GlobeViewTest, ADragOfOneChangeMovesNothing)
{
    open();
    const QPointF centre(mars().width() / 2.0, mars().height() / 2.0);
    viewtest::mousePress(mars(), centre);
    viewtest::mouseMove(mars(), centre + QPointF(15, 0));
    EXPECT_TRUE(coordinator().gamePadPressed());
    viewtest::mouseRelease(mars(), centre + QPointF(15, 0));
    const SceneCameraParameters camera = coordinator().cameraParameters();
    EXPECT_EQ(camera.vTheta, 0.0f);
    EXPECT_EQ(camera.vPhi, 0.0f);
    EXPECT_FALSE(coordinator().gamePadPressed());
}

TEST_F(GlobeViewTest, AClickOnGalesDotSelectsGaleAndTurnsToIt)
{
    open();
    const MarsLandmark gale = host->landmark(galeIndex);
    ASSERT_EQ(gale._feature(), std::optional<std::string>("Gale"));
    host->face(gale, 20);
    const std::optional<QPointF> dot = host->dotOnScreen(galeIndex);
    ASSERT_TRUE(dot.has_value());
    ASSERT_EQ(coordinator().landmarkIndexAt(dot->x(), dot->y()), galeIndex) << "the projection and the pick agree";
    const bool flag = coordinator().selectedLandmarkFlag();

    viewtest::mouseClick(mars(), *dot);
    EXPECT_EQ(mars().bottomLabelString(), "Gale") << "the pointer came over the dot first";
    EXPECT_EQ(coordinator().selectedLandmarkIndex(), -1) << "a single click waits for the double-click interval";
    ASSERT_TRUE(waitUntil([&] { return coordinator().selectedLandmarkIndex() == galeIndex; }));
    EXPECT_NE(coordinator().selectedLandmarkFlag(), flag);
    ASSERT_TRUE(host->selection.get().has_value());
    EXPECT_EQ(host->selection.get()->_index(), galeIndex) << "the window selects the landmark";
    EXPECT_TRUE(waitUntil([&] { return coordinator().scene()->selectedIndex == galeIndex; }))
        << "after the turn its dot is the selected dot";
    EXPECT_EQ(host->details().title(), "Gale");
    EXPECT_EQ(host->window().windowTitle(), QString::fromUtf8("Gale — Areolux"));
}

TEST_F(GlobeViewTest, HoveringADotNamesItAndTheSelectedDotStaysUnnamed)
{
    open();
    const MarsLandmark gale = host->landmark(galeIndex);
    host->face(gale, 10);  // the planet fills the view, so the bar shows against it
    std::optional<QPointF> dot = host->dotOnScreen(galeIndex);
    ASSERT_TRUE(dot.has_value());
    const int h = mars().height();
    const int barTop = h - MarsView::bottomLabelHeight + 2;

    // A point of bare planet first: no name, no bar.
    const std::optional<QPointF> bare = host->barePlanetPoint();
    ASSERT_TRUE(bare.has_value());
    viewtest::mouseMove(mars(), *bare);
    EXPECT_EQ(mars().bottomLabelString(), "");
    ASSERT_TRUE(host->waitUntilDrawn());
    const QImage before = host->window().grab().toImage();

    viewtest::mouseMove(mars(), *dot);
    EXPECT_EQ(mars().bottomLabelString(), "Gale");
    EXPECT_TRUE(mars().isHovering());
    EXPECT_EQ(mars().hoverLocation(), QPointF(dot->toPoint()));
    EXPECT_EQ(coordinator().scene()->highlightedIndex, galeIndex);
    // Yellowknife lies inside Gale: moving over the highlighted dot keeps it named.
    for (const QPointF step : {QPointF(1, 0), QPointF(0, 1), QPointF(-1, -1)}) {
        viewtest::mouseMove(mars(), *dot + step);
        EXPECT_EQ(mars().bottomLabelString(), "Gale");
    }
    ASSERT_TRUE(host->waitUntilDrawn());
    const QImage named = host->window().grab().toImage();
    viewtest::savePicture(host->window(), "globe-hover-gale");
    EXPECT_LT(bandLightness(named, barTop, h - 2), bandLightness(before, barTop, h - 2) * 0.85)
        << "the translucent black bar under a name";

    // Selected (after its turn), the dot under the pointer names nothing and shows no bar.
    host->selection.set(gale);
    ASSERT_TRUE(waitUntil([&] { return coordinator().scene()->selectedIndex == galeIndex; }));
    ASSERT_TRUE(host->waitUntilDrawn());
    dot = host->dotOnScreen(galeIndex);
    ASSERT_TRUE(dot.has_value());
    // A point of the selected disc that no neighbour covers, a few points clear of them.
    const auto galeAround = [&](QPoint p) {
        for (const QPoint d : {QPoint(0, 0), QPoint(3, 0), QPoint(-3, 0), QPoint(0, 3), QPoint(0, -3)}) {
            if (coordinator().landmarkIndexAt(p.x() + d.x(), p.y() + d.y()) != galeIndex) return false;
        }
        return true;
    };
    std::optional<QPointF> onSelected;
    for (int r = 0; r < 200 && !onSelected; r += 3) {
        for (int k = 0; k < 8; ++k) {
            const QPoint p = (*dot + QPointF(std::cos(k * M_PI / 4), std::sin(k * M_PI / 4)) * r).toPoint();
            if (galeAround(p)) {
                onSelected = p;
                break;
            }
        }
    }
    ASSERT_TRUE(onSelected.has_value());
    viewtest::mouseMove(mars(), *onSelected);
    EXPECT_EQ(mars().bottomLabelString(), "");
    EXPECT_EQ(coordinator().scene()->selectedIndex, galeIndex) << "still selected";
    EXPECT_EQ(coordinator().scene()->highlightedIndex, -1);
    ASSERT_TRUE(host->waitUntilDrawn());
    const QImage unnamed = host->window().grab().toImage();
    EXPECT_NEAR(bandLightness(unnamed, barTop, h - 2), bandLightness(before, barTop, h - 2), 0.05)
        << "no bar without a name";

    // Leaving ends the hover; the label stays as it was.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&mars(), &leave);
    EXPECT_FALSE(mars().isHovering());
    EXPECT_FALSE(mars().overScene());
}

TEST_F(GlobeViewTest, AClickOnBarePlanetClearsTheHighlightAndSelectsNothing)
{
    open();
    const MarsLandmark gale = host->landmark(galeIndex);
    host->face(gale, 20);
    const std::optional<QPointF> dot = host->dotOnScreen(galeIndex);
    ASSERT_TRUE(dot.has_value());
    // From elsewhere: a move to where the pointer already is (an earlier test left it on the
    // globe's centre) is no move at all.
    viewtest::mouseMove(mars(), QPointF(2, 2));
    viewtest::mouseMove(mars(), *dot);
    ASSERT_EQ(coordinator().scene()->highlightedIndex, galeIndex);
    // Picks answer from the last drawn frame: look for bare planet once the larger highlighted
    // disc is drawn, or the point found can lie under it.
    ASSERT_TRUE(host->waitUntilDrawn());
    const std::optional<QPointF> bare = host->barePlanetPoint();
    ASSERT_TRUE(bare.has_value());
    const bool flag = coordinator().selectedLandmarkFlag();
    viewtest::mouseClick(mars(), *bare);
    ASSERT_TRUE(waitUntil([&] { return coordinator().scene()->highlightedIndex == -1; }));
    EXPECT_EQ(coordinator().selectedLandmarkIndex(), -1);
    EXPECT_EQ(coordinator().selectedLandmarkFlag(), flag) << "nothing was picked";
    EXPECT_FALSE(host->selection.get().has_value());
}

TEST_F(GlobeViewTest, PinchesZoomByTheirChangeTimesEightPointTwo)
{
    open();
    ASSERT_EQ(orbit(), 30.0f);
    nativePinch(Qt::BeginNativeGesture, 0);
    EXPECT_EQ(mars().magnification(), 1.0f) << "the first value is only recorded";
    EXPECT_EQ(orbit(), 30.0f);
    nativePinch(Qt::ZoomNativeGesture, 0.1);
    EXPECT_NEAR(orbit(), 30.0f - 0.82f, 1e-4) << "(1.0 − 1.1) × 8.2 = −0.82: closer";
    EXPECT_FLOAT_EQ(mars().magnification(), 1.1f);
    nativePinch(Qt::EndNativeGesture, 0);
    EXPECT_EQ(mars().magnification(), -1.0f);
    EXPECT_FALSE(coordinator().gamePadPressed());

    // Two fingers on a touchscreen moving apart come closer too.
    QPointingDevice* touchscreen = QTest::createTouchDevice();
    QWindow* handle = host->window().windowHandle();
    const QPoint c = mars().mapTo(&host->window(), QPoint(mars().width() / 2, mars().height() / 2));
    const float before = orbit();
    QTest::touchEvent(handle, touchscreen).press(0, c - QPoint(50, 0)).press(1, c + QPoint(50, 0));
    for (int step = 1; step <= 5; ++step) {
        QTest::touchEvent(handle, touchscreen).move(0, c - QPoint(50 + 10 * step, 0)).move(1, c + QPoint(50 + 10 * step, 0));
    }
    QTest::touchEvent(handle, touchscreen).release(0, c - QPoint(100, 0)).release(1, c + QPoint(100, 0));
    EXPECT_LT(orbit(), before - 3.0f);
    EXPECT_EQ(mars().magnification(), -1.0f);
}

TEST_F(GlobeViewTest, ADoubleClickDuringATurnResetsTheDistanceAndTheTurnGoesOn)
{
    open();
    const MarsLandmark gale = host->landmark(galeIndex);
    coordinator().editCameraParameters([](SceneCameraParameters& c) { c.orbit = 14; });
    // Hold the frames so that the turn is certainly under way when the double click comes.
    coordinator().setRenderingEnabled(false);
    coordinator().selectLandmark(gale);
    ASSERT_TRUE(coordinator().target().initialized);
    const QPointF corner(30, 30);  // black space: no dot there
    viewtest::mouseDoubleClick(mars(), corner);
    EXPECT_EQ(orbit(), 32.0f);
    EXPECT_TRUE(coordinator().target().initialized) << "the turn is still planned";
    EXPECT_FALSE(coordinator().gamePadPressed());
    coordinator().setRenderingEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return !coordinator().target().initialized; }));
    const SceneCameraParameters camera = coordinator().cameraParameters();
    EXPECT_NEAR(camera.theta, gale._longitude(), 0.05);
    const scene::Vector3 p = coordinator().scene()->cameraNode->position();
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 32.0, 1e-3) << "at the new distance";
    viewtest::pump(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(coordinator().selectedLandmarkIndex(), galeIndex) << "the double click made no tap";
}

TEST_F(GlobeViewTest, TheWheelAndTheKeysZoomAndTurn)
{
    open();
    wheel(QPoint(0, 120));
    EXPECT_FLOAT_EQ(orbit(), 29.0f) << "one notch away from the user: one unit closer";
    wheel(QPoint(0, -120));
    wheel(QPoint(0, -60), QPoint(0, -30));  // half a notch from a touchpad
    EXPECT_FLOAT_EQ(orbit(), 30.5f);
    for (int i = 0; i < 40; ++i) wheel(QPoint(0, 120));
    EXPECT_EQ(orbit(), 10.0f) << "not nearer than 10";

    // Tab from the toolbar round to the globe: the keyboard's focus shows.
    host->details().labelsButton().setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < 12 && !mars().hasFocus(); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(mars().hasFocus());
    EXPECT_TRUE(mars().showsFocusRing());
    QTest::keyClick(&mars(), Qt::Key_Minus);
    EXPECT_EQ(orbit(), 11.0f);
    QTest::keyClick(&mars(), Qt::Key_Plus, Qt::ShiftModifier);
    EXPECT_EQ(orbit(), 10.0f);
    QTest::keyClick(&mars(), Qt::Key_Home);
    EXPECT_EQ(orbit(), 32.0f);
    const SceneCameraParameters before = coordinator().cameraParameters();
    QTest::keyClick(&mars(), Qt::Key_Right);
    QTest::keyClick(&mars(), Qt::Key_Up);
    const SceneCameraParameters after = coordinator().cameraParameters();
    const float step = MarsView::keyTurnDegrees * 32.0f / 40.0f;
    EXPECT_NEAR(std::fmod(after.theta - before.theta + 360.0f, 360.0f), step, 0.5f);
    EXPECT_NEAR(after.phi - before.phi, step, 0.5f);
    const QPointF centre(mars().width() / 2.0, mars().height() / 2.0);
    viewtest::mouseDrag(mars(), centre, centre + QPointF(40, 0), 4);
    EXPECT_FALSE(mars().showsFocusRing()) << "the pointer has taken over";
    EXPECT_TRUE(mars().hasFocus());
}

TEST_F(GlobeViewTest, TheLegendFollowsTheMap)
{
    open();
    const struct {
        int map;
        std::optional<std::string> legend;
    } cases[] = {{0, "mola_v"}, {1, std::nullopt},  {2, "air_free_v"},
                 {3, "bouguer_v"}, {4, "crustal_v"}, {5, std::nullopt}, {-1, std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(MarsView::legendImage(c.map), c.legend) << c.map;
        coordinator().setSelectedMap(c.map);
        EXPECT_EQ(mars().shownLegend(), c.legend) << c.map;
    }
    coordinator().setSelectedMap(4);
    // One map change draws one frame, which may come before we start counting: wait for the
    // view to be drawn and quiet rather than for a number of frames.
    ASSERT_TRUE(host->waitUntilDrawn());
    // At the bottom left: 60 × 200 points with the default margin, lifted by 5.
    const QImage picture = host->window().grab().toImage();
    // The colour bar runs down the legend's left part: red at the top, blue at the bottom.
    const QPoint top = mars().mapTo(&host->window(), QPoint(16 + 10, mars().height() - 16 - 5 - 200 + 30));
    const QPoint bottom = mars().mapTo(&host->window(), QPoint(16 + 10, mars().height() - 16 - 5 - 30));
    EXPECT_GT(picture.pixelColor(top).red(), picture.pixelColor(top).blue() + 40) << "the legend's colour bar";
    EXPECT_GT(picture.pixelColor(bottom).blue(), picture.pixelColor(bottom).red() + 40);
    viewtest::savePicture(host->window(), "globe-legend-crustal");
}

// --- Scene phase ---

TEST_F(GlobeViewTest, MinimisingPausesAndStopsTheFramesAndRestoringResumes)
{
    open();
    host->window().showMinimized();
    ASSERT_TRUE(waitUntil([&] { return !mars().isActivePhase(); }));
    EXPECT_TRUE(coordinator().scene()->paused);
    EXPECT_FALSE(coordinator().renderingEnabled());
    EXPECT_FALSE(mars().sceneView().isVisible());
    viewtest::pump(100);
    const int frames = host->frames();
    viewtest::pump(400);
    EXPECT_EQ(host->frames(), frames) << "no frames while minimised";

    host->window().showNormal();
    ASSERT_TRUE(waitUntil([&] { return mars().isActivePhase(); }));
    EXPECT_FALSE(coordinator().scene()->paused);
    EXPECT_TRUE(coordinator().renderingEnabled());
    // Restoring asks for a frame (what was frozen goes on); more follow only if something moves.
    EXPECT_TRUE(host->waitFrames(1)) << "frames resume";
}

TEST_F(GlobeViewTest, ALockedSessionShowsThePlaceholder)
{
    open();
    QMetaObject::invokeMethod(&mars().scenePhaseMonitor().lockMonitor(), "screenSaverActiveChanged",
                              Qt::DirectConnection, Q_ARG(bool, true));
    EXPECT_FALSE(mars().isActivePhase());
    EXPECT_FALSE(mars().sceneView().isVisible());
    EXPECT_FALSE(mars().shownLegend().has_value());
    const float before = orbit();
    wheel(QPoint(0, 120));
    EXPECT_EQ(orbit(), before) << "no input while the globe is not shown";
    viewtest::savePicture(host->window(), "globe-placeholder");
    QMetaObject::invokeMethod(&mars().scenePhaseMonitor().lockMonitor(), "screenSaverActiveChanged",
                              Qt::DirectConnection, Q_ARG(bool, false));
    EXPECT_TRUE(mars().isActivePhase());
    EXPECT_TRUE(mars().sceneView().isVisible());
}

}  // namespace
}  // namespace globe

