// The globe on screen (MarsView) and the detail area around it (DetailsSceneView) in a real
// window, with the shipped catalogue, driven by real mouse, wheel, key, touch and touchpad
// events. Positions on the globe come from projecting the dots through the renderer.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "globe_view_fixture.h"
#include "platform/scene/gl/scene_view.h"
#include "platform/scene/gl/surface_format.h"
#include "platform/ui/popover.h"
#include "platform/ui/sheet.h"
#include "ui/activity_indicator_view.h"
#include "ui/inspector_view.h"
#include "ui/inspector_view_popover.h"
#include "view_test_support.h"

namespace globe {
namespace {

using viewtest::waitUntil;

// --- Appearance ---

TEST_F(GlobeViewTest, AppearsActiveGrowsInAndDraws)
{
    host = std::make_unique<DetailsHost>(wideWindow);
    ::testing::internal::CaptureStdout();
    host->window().show();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("MarsView on appear, phase: active\n"), std::string::npos) << printed;

    // Straight after appearing the globe is at 0.6 of its place, centred.
    const QWidget& area = host->details().area();
    EXPECT_TRUE(host->details().isAnimating());
    EXPECT_TRUE(host->details().isPresented());
    EXPECT_NEAR(mars().width(), area.width() * DetailsSceneView::initialGlobeScale, 2);
    EXPECT_NEAR(mars().geometry().center().x(), area.rect().center().x(), 2);
    EXPECT_TRUE(coordinator().renderingEnabled());

    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host->window()));
    // Half-way it has grown more than half of the way (ease-out), and after 0.5 s it is whole.
    EXPECT_TRUE(waitUntil([&] { return host->details().globeScale() >= 1.0; }, 8000));
    EXPECT_EQ(mars().size(), area.size());
    EXPECT_TRUE(host->waitFrames(3)) << "frames are drawn";
    EXPECT_TRUE(host->details().isActivePhase());
    auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(host->details().activityIndicator().graphicsEffect());
    ASSERT_NE(opacity, nullptr);
    EXPECT_EQ(opacity->opacity(), 1.0) << "the indicator behind the globe is on while active";
    EXPECT_FALSE(coordinator().scene()->paused);
}

TEST_F(GlobeViewTest, TheGrowthEasesOutOverHalfASecond)
{
    host = std::make_unique<DetailsHost>(wideWindow);
    host->window().show();
    const QVariantAnimation& growth = host->details().growthAnimation();
    EXPECT_EQ(growth.duration(), 500);
    // Sampled as the frames come: an ease-out curve is ahead of the straight line all the way.
    int samples = 0;
    ASSERT_TRUE(waitUntil([&] {
        const int t = growth.currentTime();
        const double scale = host->details().globeScale();
        if (growth.state() == QAbstractAnimation::Running && t > 25 && t < 475) {
            ++samples;
            EXPECT_GT(scale, 0.6 + 0.4 * t / 500.0) << "at " << t << " ms";
        }
        return scale >= 1.0;
    }, 5000));
    EXPECT_GT(samples, 0);
    EXPECT_NEAR(growth.easingCurve().valueForProgress(0.5), 0.5 + 0.25, 0.1) << "the standard ease-out";
    EXPECT_EQ(mars().size(), host->details().area().size());
}

TEST_F(GlobeViewTest, RenderingFollowsTheViewsAppearance)
{
    open();
    host->details().hide();
    EXPECT_FALSE(coordinator().renderingEnabled());
    host->details().show();
    EXPECT_TRUE(coordinator().renderingEnabled());
}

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
    ASSERT_TRUE(host->waitFrames(2));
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
    ASSERT_TRUE(host->waitFrames(2));
    const QImage named = host->window().grab().toImage();
    viewtest::savePicture(host->window(), "globe-hover-gale");
    EXPECT_LT(bandLightness(named, barTop, h - 2), bandLightness(before, barTop, h - 2) * 0.85)
        << "the translucent black bar under a name";

    // Selected (after its turn), the dot under the pointer names nothing and shows no bar.
    host->selection.set(gale);
    ASSERT_TRUE(waitUntil([&] { return coordinator().scene()->selectedIndex == galeIndex; }));
    ASSERT_TRUE(host->waitFrames(2));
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
    ASSERT_TRUE(host->waitFrames(2));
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
    viewtest::mouseMove(mars(), *dot);
    ASSERT_EQ(coordinator().scene()->highlightedIndex, galeIndex);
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
    ASSERT_TRUE(host->waitFrames(2));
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
    EXPECT_TRUE(host->waitFrames(3)) << "frames resume";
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

// --- The detail area ---

TEST_F(GlobeViewTest, TheTitleNamesTheLandmarkOrElseTheCategory)
{
    open();
    EXPECT_EQ(host->details().title(), "CRATERS");
    EXPECT_EQ(host->details().titleLabel().text(), "CRATERS");
    EXPECT_EQ(host->window().windowTitle(), QString::fromUtf8("CRATERS — Areolux"));
    host->selection.set(host->landmark(galeIndex));
    EXPECT_EQ(host->details().title(), "Gale");
    EXPECT_EQ(host->window().windowTitle(), QString::fromUtf8("Gale — Areolux"));

    MarsLandmarkTexts nameless;
    nameless.category = "craters";
    host->selection.set(MarsLandmark(platform::Uuid::random(), 99999, nameless, 0, 0));
    EXPECT_EQ(host->details().title(), "CRATERS") << "without a feature name, the category";
    host->selection.set(std::nullopt);
    coordinator().setCategorySelection(1);
    EXPECT_EQ(host->details().title(), "VALLES");
    EXPECT_EQ(host->details().titleLabel().text(), "VALLES");
}

TEST_F(GlobeViewTest, TheToolbarTogglesLabelsAndZoomsWithinTheLimits)
{
    open();
    QAbstractButton& labels = host->details().labelsButton();
    EXPECT_EQ(labels.property("symbolName").toString(), "tag");
    viewtest::mouseClick(labels, labels.rect().center());
    EXPECT_TRUE(coordinator().sceneSelectedTag());
    EXPECT_EQ(coordinator().scene()->tagsArr.size(), 56u);
    EXPECT_EQ(labels.property("symbolName").toString(), "tag.fill");
    viewtest::mouseClick(labels, labels.rect().center());
    EXPECT_FALSE(coordinator().sceneSelectedTag());
    EXPECT_EQ(labels.property("symbolName").toString(), "tag");

    QAbstractButton& zoomIn = host->details().zoomInButton();
    QAbstractButton& zoomOut = host->details().zoomOutButton();
    const auto setOrbit = [&](float value) { coordinator().editCameraParameters([&](SceneCameraParameters& c) { c.orbit = value; }); };
    viewtest::mouseClick(zoomIn, zoomIn.rect().center());
    EXPECT_EQ(orbit(), 29.0f);
    viewtest::mouseClick(zoomOut, zoomOut.rect().center());
    EXPECT_EQ(orbit(), 30.0f);
    // Near the limits: 10.5 → 10 → 10, and 39.5 → 40 → 40.
    setOrbit(10.5f);
    viewtest::mouseClick(zoomIn, zoomIn.rect().center());
    EXPECT_EQ(orbit(), 10.0f);
    viewtest::mouseClick(zoomIn, zoomIn.rect().center());
    EXPECT_EQ(orbit(), 10.0f);
    setOrbit(39.5f);
    viewtest::mouseClick(zoomOut, zoomOut.rect().center());
    EXPECT_EQ(orbit(), 40.0f);
    viewtest::mouseClick(zoomOut, zoomOut.rect().center());
    EXPECT_EQ(orbit(), 40.0f);
    EXPECT_NE(labels.property("toolbarItemIdentifier").toString(),
              zoomIn.property("toolbarItemIdentifier").toString());
}

TEST_F(GlobeViewTest, TheSideInspectorShowsBesideTheGlobeOnWideWindowsOnly)
{
    open(wideWindow);
    EXPECT_TRUE(host->details().isWideLayout());
    EXPECT_FALSE(host->details().sidePanel().isVisible());
    host->inspectorOpened.set(true);
    ASSERT_TRUE(host->details().sidePanel().isVisible());
    EXPECT_EQ(host->details().sidePanel().width(), DetailsSceneView::inspectorWidth);
    EXPECT_EQ(mars().width(), host->details().area().width() - DetailsSceneView::inspectorWidth);
    EXPECT_EQ(host->details().sidePanel().geometry().right(), host->details().area().rect().right());
}

TEST_F(GlobeViewTest, APopoverOnWideWindowsASheetOnCompactOnes)
{
    open(wideWindow);
    host->inspectorSheetOpened.set(true);
    platform::ui::Popover& popover = host->details().popover();
    ASSERT_TRUE(popover.isVisible());
    EXPECT_FALSE(host->details().sheet().isVisible());
    const QPoint tip = popover.mapTo(&host->window(), popover.arrowTip());
    const QPoint topCentre = host->details().area().mapTo(&host->window(), QPoint(host->details().area().width() / 2, 0));
    EXPECT_LE(std::abs(tip.x() - topCentre.x()), 1);
    EXPECT_LE(std::abs(tip.y() - topCentre.y()), 1);
    EXPECT_GE(popover.panelRect().height(), DetailsSceneView::popoverMinimumHeight);
    EXPECT_EQ(popover.content(), &host->details().inspectorPopover());

    // The popover's own close gesture reports back.
    host->details().inspectorPopover().dismiss();
    EXPECT_FALSE(host->inspectorSheetOpened.get());
    EXPECT_FALSE(popover.isVisible());

    host = std::make_unique<DetailsHost>(compactWindow);
    host->showAndSettle();
    EXPECT_FALSE(host->details().isWideLayout());
    host->inspectorSheetOpened.set(true);
    ASSERT_TRUE(host->details().sheet().isVisible());
    EXPECT_FALSE(host->details().popover().isVisible());
    EXPECT_EQ(host->details().sheet().content(), &host->details().inspectorPopover());
    QTest::keyClick(host->window().windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(host->inspectorSheetOpened.get());
}

TEST_F(GlobeViewTest, ResizingClosesThePopoverAndOnCompactWindowsTheSidePanel)
{
    open(wideWindow);
    host->inspectorOpened.set(true);
    host->inspectorSheetOpened.set(true);
    host->window().resize(wideWindow + QSize(100, 0));
    ASSERT_TRUE(waitUntil([&] { return !host->inspectorSheetOpened.get(); }));
    EXPECT_FALSE(host->details().popover().isVisible());
    EXPECT_TRUE(host->inspectorOpened.get()) << "the wide layout keeps its side panel";
    EXPECT_TRUE(host->details().sidePanel().isVisible());

    host->inspectorSheetOpened.set(true);
    host->window().resize(compactWindow);
    ASSERT_TRUE(waitUntil([&] { return !host->inspectorOpened.get(); }));
    EXPECT_FALSE(host->inspectorSheetOpened.get());
    EXPECT_FALSE(host->details().sidePanel().isVisible());
}

}  // namespace
}  // namespace globe

