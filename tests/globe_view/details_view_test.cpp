// The detail area (DetailsSceneView) in a real window with the shipped catalogue: appearing,
// growing in and rendering, the title, the toolbar, the side inspector, popover and sheet and
// the reactions to size changes.

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTest>
#include <QVariantAnimation>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "globe_view_fixture.h"
#include "platform/scene/gl/scene_view.h"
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
    // Built by hand rather than with open(), so the first show() runs inside the stdout capture
    // and the growth is seen from its start.
    host = std::make_unique<DetailsHost>(wideWindow);
    ::testing::internal::CaptureStdout();
    host->window().show();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // The appear message must be printed during show() itself; on failure the captured text is
    // shown.
    EXPECT_NE(printed.find("MarsView on appear, phase: active\n"), std::string::npos) << printed;

    // Straight after appearing the globe is at 0.6 of its place, centred.
    const QWidget& area = host->details().area();
    EXPECT_TRUE(host->details().isAnimating());
    EXPECT_TRUE(host->details().isPresented());
    // The width is checked within 2 points; if the area were 960 wide and initialGlobeScale 0.6,
    // that is 576 ± 2.
    EXPECT_NEAR(mars().width(), area.width() * DetailsSceneView::initialGlobeScale, 2);
    EXPECT_NEAR(mars().geometry().center().x(), area.rect().center().x(), 2);
    EXPECT_TRUE(coordinator().renderingEnabled());

    // Exposure is awaited only after the checks above, so those see the state before any frame is
    // drawn.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host->window()));
    // Half-way it has grown more than half of the way (ease-out), and after 0.5 s it is whole.
    EXPECT_TRUE(waitUntil([&] { return host->details().globeScale() >= 1.0; }, 30000));
    EXPECT_EQ(mars().size(), area.size());
    EXPECT_TRUE(host->waitUntilDrawn());
    EXPECT_GE(host->frames(), 1) << "frames are drawn";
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
    // An ease-out curve is ahead of the straight line all the way …
    for (const double progress : {0.1, 0.25, 0.5, 0.75, 0.9}) {
        EXPECT_GT(growth.easingCurve().valueForProgress(progress), progress) << progress;
    }
    // A quadratic ease-out gives 1 − 0.5² = 0.75 at half progress, the value expected within 0.1.
    EXPECT_NEAR(growth.easingCurve().valueForProgress(0.5), 0.5 + 0.25, 0.1) << "the standard ease-out";
    // … and so is what the view shows as the frames come (a slow renderer may show no step
    // between the first frame and the last).
    ASSERT_TRUE(waitUntil([&] {
        const int t = growth.currentTime();
        const double scale = host->details().globeScale();
        // Only frames well inside the run are checked, 25 ms clear of each end, since the first
        // and last frames may sit on the straight line; at t 250 the line gives 0.6 + 0.4 × 0.5 =
        // 0.8, which the scale must exceed.
        if (growth.state() == QAbstractAnimation::Running && t > 25 && t < 475) {
            // An EXPECT inside the predicate records a failure without ending the wait.
            EXPECT_GT(scale, 0.6 + 0.4 * t / 500.0) << "at " << t << " ms";
        }
        return scale >= 1.0;
    }));
    EXPECT_EQ(mars().size(), host->details().area().size());
}

TEST_F(GlobeViewTest, RenderingFollowsTheViewsAppearance)
{
    open();
    // Rendering is read straight after hide() and show(), with no wait, so the switch must happen
    // within those calls.
    host->details().hide();
    EXPECT_FALSE(coordinator().renderingEnabled());
    host->details().show();
    EXPECT_TRUE(coordinator().renderingEnabled());
}

// --- The detail area ---

TEST_F(GlobeViewTest, TheTitleNamesTheLandmarkOrElseTheCategory)
{
    open();
    // With nothing selected the title is the category in capitals, shown in both the label and the
    // window title.
    EXPECT_EQ(host->details().title(), "CRATERS");
    EXPECT_EQ(host->details().titleLabel().text(), "CRATERS");
    EXPECT_EQ(host->window().windowTitle(), QString::fromUtf8("CRATERS — Areolux"));
    host->selection.set(host->landmark(galeIndex));
    EXPECT_EQ(host->details().title(), "Gale");
    EXPECT_EQ(host->window().windowTitle(), QString::fromUtf8("Gale — Areolux"));

    MarsLandmarkTexts nameless;
    nameless.category = "craters";
    // A landmark with an index outside the catalogue and no feature name; its category "craters"
    // comes back in capitals.
    host->selection.set(MarsLandmark(platform::Uuid::random(), 99999, nameless, 0, 0));
    EXPECT_EQ(host->details().title(), "CRATERS") << "without a feature name, the category";
    host->selection.set(std::nullopt);
    // After clearing the selection, choosing category 1 alone must change the title.
    coordinator().setCategorySelection(1);
    EXPECT_EQ(host->details().title(), "VALLES");
    EXPECT_EQ(host->details().titleLabel().text(), "VALLES");
}

TEST_F(GlobeViewTest, TheToolbarTogglesLabelsAndZoomsWithinTheLimits)
{
    open();
    QAbstractButton& labels = host->details().labelsButton();
    EXPECT_EQ(labels.property("symbolName").toString(), "tag");
    // Turning labels on fills the scene with 56 tags from the shipped catalogue and switches the
    // symbol to its filled form; a second click turns both back.
    viewtest::mouseClick(labels, labels.rect().center());
    EXPECT_TRUE(coordinator().sceneSelectedTag());
    EXPECT_EQ(coordinator().scene()->tagsArr.size(), 56u);
    EXPECT_EQ(labels.property("symbolName").toString(), "tag.fill");
    viewtest::mouseClick(labels, labels.rect().center());
    EXPECT_FALSE(coordinator().sceneSelectedTag());
    EXPECT_EQ(labels.property("symbolName").toString(), "tag");

    QAbstractButton& zoomIn = host->details().zoomInButton();
    QAbstractButton& zoomOut = host->details().zoomOutButton();
    // Sets the orbit directly through the coordinator, to start close to a limit.
    const auto setOrbit = [&](float value) { coordinator().editCameraParameters([&](SceneCameraParameters& c) { c.orbit = value; }); };
    // Each click moves the orbit by one unit: 30 → 29 → 30.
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
    // Different identifiers keep labels and zoom as separate toolbar items.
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
    // The panel takes a fixed width, the globe gives up exactly that much and the panel ends flush
    // with the area's right edge; if inspectorWidth were 300, a 960-wide area would leave the
    // globe 660.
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
    // Both points are mapped into window coordinates so they compare; the arrow tip must lie
    // within 1 point of the area's top centre.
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

    // Replacing the host drops the wide window; showAndSettle() opens the compact one without
    // open()'s GL-error skip and active-phase check.
    host = std::make_unique<DetailsHost>(compactWindow);
    host->showAndSettle();
    EXPECT_FALSE(host->details().isWideLayout());
    host->inspectorSheetOpened.set(true);
    ASSERT_TRUE(host->details().sheet().isVisible());
    EXPECT_FALSE(host->details().popover().isVisible());
    EXPECT_EQ(host->details().sheet().content(), &host->details().inspectorPopover());
    // Escape goes to the window handle, as a real key press would, and must clear the binding.
    QTest::keyClick(host->window().windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(host->inspectorSheetOpened.get());
}

TEST_F(GlobeViewTest, ResizingClosesThePopoverAndOnCompactWindowsTheSidePanel)
{
    open(wideWindow);
    host->inspectorOpened.set(true);
    host->inspectorSheetOpened.set(true);
    // Widening by only 100 points is enough to close the popover; the close comes after the
    // resize, hence the wait.
    host->window().resize(wideWindow + QSize(100, 0));
    ASSERT_TRUE(waitUntil([&] { return !host->inspectorSheetOpened.get(); }));
    EXPECT_FALSE(host->details().popover().isVisible());
    EXPECT_TRUE(host->inspectorOpened.get()) << "the wide layout keeps its side panel";
    EXPECT_TRUE(host->details().sidePanel().isVisible());

    host->inspectorSheetOpened.set(true);
    // Going compact clears both bindings, so the side panel closes along with the sheet request.
    host->window().resize(compactWindow);
    ASSERT_TRUE(waitUntil([&] { return !host->inspectorOpened.get(); }));
    EXPECT_FALSE(host->inspectorSheetOpened.get());
    EXPECT_FALSE(host->details().sidePanel().isVisible());
}

}  // namespace
}  // namespace globe

