// The UI stand-ins in real windows: scene phase, the desktop's gestures, popover and sheet, the
// symbols and the content-unavailable placeholder.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMenu>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/content_unavailable_view.h"
#include "platform/ui/gesture_input.h"
#include "platform/ui/popover.h"
#include "platform/ui/scene_phase.h"
#include "platform/ui/sheet.h"
#include "platform/ui/symbol_image.h"
#include "view_test_support.h"

namespace platform::ui {
namespace {

using viewtest::waitUntil;

// --- Scene phase ---

TEST(ScenePhase, FollowsTheWindowAndTheSessionLock)
{
    QWidget window;
    window.resize(300, 200);
    // The monitor watches a child view, yet its phase follows the top-level window: minimising,
    // hiding and locking the window all change it.
    auto* view = new QWidget(&window);
    view->setGeometry(10, 10, 100, 100);
    ScenePhaseMonitor monitor(view);
    std::vector<ScenePhase> changes;
    QObject::connect(&monitor, &ScenePhaseMonitor::phaseChanged, [&](ScenePhase p) { changes.push_back(p); });
    EXPECT_EQ(monitor.phase(), ScenePhase::background) << "not on screen yet";

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Once the window is exposed, the phase is active without waiting.
    EXPECT_EQ(monitor.phase(), ScenePhase::active);

    // Minimising and restoring round-trip through the window system, so they are waited for, while
    // hide is seen at once.
    window.showMinimized();
    EXPECT_TRUE(waitUntil([&] { return monitor.phase() == ScenePhase::background; }));
    window.showNormal();
    EXPECT_TRUE(waitUntil([&] { return monitor.phase() == ScenePhase::active; }));

    // The screen saver locks the session.
    QMetaObject::invokeMethod(&monitor.lockMonitor(), "screenSaverActiveChanged", Qt::DirectConnection, Q_ARG(bool, true));
    // The session lock lowers the phase only to inactive, not to background, and unlocking
    // restores active.
    EXPECT_EQ(monitor.phase(), ScenePhase::inactive);
    QMetaObject::invokeMethod(&monitor.lockMonitor(), "screenSaverActiveChanged", Qt::DirectConnection, Q_ARG(bool, false));
    EXPECT_EQ(monitor.phase(), ScenePhase::active);

    window.hide();
    EXPECT_EQ(monitor.phase(), ScenePhase::background);
    window.show();
    EXPECT_TRUE(waitUntil([&] { return monitor.phase() == ScenePhase::active; }));

    // Seven changes, one per real transition: show, minimise, restore, lock, unlock, hide, show.
    // No phase repeats in a row.
    const std::vector<ScenePhase> expected{ScenePhase::active,     ScenePhase::background, ScenePhase::active,
                                           ScenePhase::inactive,   ScenePhase::active,     ScenePhase::background,
                                           ScenePhase::active};
    EXPECT_EQ(changes, expected) << "each change reported once";
    // scenePhaseName gives the lower-case name of each phase.
    EXPECT_STREQ(scenePhaseName(ScenePhase::active), "active");
    EXPECT_STREQ(scenePhaseName(ScenePhase::inactive), "inactive");
    EXPECT_STREQ(scenePhaseName(ScenePhase::background), "background");
}

TEST(ScenePhase, AnotherWindowTakingTheFocusLeavesItActive)
{
    QWidget first, second;
    first.resize(200, 200);
    second.resize(200, 200);
    ScenePhaseMonitor monitor(&first);
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    second.activateWindow();
    // Both calls make second the active window. Losing focus to it is neither a minimise nor a
    // lock.
    QApplication::setActiveWindow(&second);
    // Gives focus events 50 ms to arrive before the check.
    viewtest::pump(50);
    EXPECT_EQ(monitor.phase(), ScenePhase::active);
}

TEST(ScenePhase, AViewPlacedInAnOpenWindowBecomesActiveWhenShown)
{
    QWidget window;
    window.resize(200, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* late = new QWidget;
    auto* monitor = new ScenePhaseMonitor(late);  // owned by the view
    // Before it has a window the view counts as background. Reparenting it into the shown window
    // and showing it makes it active at once.
    EXPECT_EQ(monitor->phase(), ScenePhase::background);
    late->setParent(&window);
    late->show();
    EXPECT_EQ(monitor->phase(), ScenePhase::active);
}

// --- Gestures ---

struct Recorder {
    // Each event is kept as a readable string, so a whole sequence can be compared at once.
    // Positions keep only their whole x value.
    std::vector<std::string> events;
    GestureInput::Handlers handlers()
    {
        GestureInput::Handlers h;
        h.dragChanged = [this](QPointF p) { events.push_back("drag " + std::to_string(int(p.x()))); };
        h.dragEnded = [this] { events.push_back("drag end"); };
        // A scale is recorded as a rounded percentage, so 1.1 becomes 110.
        h.magnificationChanged = [this](double s) { events.push_back("pinch " + std::to_string(int(s * 100 + 0.5))); };
        h.magnificationEnded = [this] { events.push_back("pinch end"); };
        h.tap = [this](QPointF p) { events.push_back("tap " + std::to_string(int(p.x()))); };
        h.doubleTap = [this](QPointF) { events.push_back("double tap"); };
        h.hoverChanged = [this](bool in) { events.push_back(in ? "enter" : "leave"); };
        h.hoverMoved = [this](QPointF p) { events.push_back("hover " + std::to_string(int(p.x()))); };
        h.hoverEnded = [this] { events.push_back("hover end"); };
        return h;
    }
    bool has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    std::vector<std::string> only(const std::string& prefix) const
    {
        std::vector<std::string> kept;
        for (const std::string& e : events) {
            // rfind from position 0 matches only at the start, making this a prefix test.
            if (e.rfind(prefix, 0) == 0) kept.push_back(e);
        }
        return kept;
    }
    // Also a prefix count: 'tap' does not count 'double tap', but 'drag' does count 'drag end'.
    int count(const std::string& prefix) const
    {
        return int(std::count_if(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }
};

class GestureInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        surface = new QWidget(&window);
        surface->setGeometry(0, 0, 400, 300);
        // The surface fills the whole window, so window coordinates and surface coordinates
        // coincide.
        input = new GestureInput(surface, recorder.handlers());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Drops whatever showing the window reported, so each test sees only the events it causes.
        recorder.events.clear();
    }

    void sendNative(Qt::NativeGestureType type, double value)
    {
        // A two-finger native gesture at the surface's centre, as a touchpad delivers it. value
        // carries the zoom step.
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, QPointF(200, 150),
                                  QPointF(200, 150), surface->mapToGlobal(QPointF(200, 150)), value, QPointF(), 1);
        QApplication::sendEvent(surface, &event);
    }

    QWidget window;
    QWidget* surface = nullptr;
    GestureInput* input = nullptr;
    Recorder recorder;
};

TEST_F(GestureInputTest, ADragStartsAfterTenPointsAndMakesNoTap)
{
    viewtest::mousePress(*surface, {100, 100});
    viewtest::mouseMove(*surface, {109, 100});
    EXPECT_EQ(recorder.count("drag"), 0) << "9 points is still a click";
    // The drag starts exactly 10 points from the press, and its first report is that position,
    // 110, not the press point.
    viewtest::mouseMove(*surface, {110, 100});
    viewtest::mouseMove(*surface, {140, 100});
    viewtest::mouseRelease(*surface, {140, 100});
    // Waiting out the double-click interval shows that no delayed tap follows the drag.
    viewtest::pump(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(recorder.only("drag"), (std::vector<std::string>{"drag 110", "drag 140", "drag end"}));
    EXPECT_EQ(recorder.count("tap"), 0);
    EXPECT_EQ(recorder.events.front(), "hover 100") << "the pointer came to the press point first";
}

TEST_F(GestureInputTest, AClickIsATapOnceTheDoubleClickIntervalHasPassed)
{
    viewtest::mouseClick(*surface, {120, 80});
    EXPECT_FALSE(recorder.has("tap 120")) << "not before the interval";
    // The click is held as a pending tap until the interval passes without a second click.
    EXPECT_TRUE(input->hasPendingTap());
    // Two extra seconds allow for a slow event loop.
    EXPECT_TRUE(waitUntil([&] { return recorder.has("tap 120"); }, QApplication::doubleClickInterval() + 2000));
}

TEST_F(GestureInputTest, ADoubleClickIsADoubleTapAndNoTap)
{
    viewtest::mouseDoubleClick(*surface, {120, 80});
    // After the interval the double click has produced only the double tap.
    viewtest::pump(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(recorder.count("tap"), 0);
    EXPECT_EQ(recorder.count("double tap"), 1);
}

TEST_F(GestureInputTest, ImmediateTapsComeOnReleaseAndADoubleClickBringsATapThenADoubleTap)
{
    input->setImmediateTaps(true);
    viewtest::mouseClick(*surface, {120, 80});
    EXPECT_TRUE(recorder.has("tap 120")) << "at once";
    EXPECT_FALSE(input->hasPendingTap());
    recorder.events.clear();
    viewtest::mouseDoubleClick(*surface, {200, 90});
    // In immediate mode the first press of the double click is reported as a tap on release, then
    // the double tap follows. pressLocation holds the last press.
    EXPECT_EQ(recorder.count("tap"), 1);
    EXPECT_EQ(recorder.count("double tap"), 1);
    EXPECT_EQ(input->pressLocation(), QPointF(200, 90));

    // Back to waiting: a click is a tap only after the interval.
    input->setImmediateTaps(false);
    recorder.events.clear();
    viewtest::mouseClick(*surface, {40, 40});
    EXPECT_FALSE(recorder.has("tap 40"));
    EXPECT_TRUE(input->hasPendingTap());
}

TEST_F(GestureInputTest, ATouchpadPinchStartsAtOneAndAddsItsSteps)
{
    sendNative(Qt::BeginNativeGesture, 0);
    sendNative(Qt::ZoomNativeGesture, 0.1);
    sendNative(Qt::ZoomNativeGesture, -0.05);
    sendNative(Qt::EndNativeGesture, 0);
    // Begin reports scale 1, and each zoom step is added to the running scale: 1 + 0.1 = 1.10,
    // then 1.10 − 0.05 = 1.05.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"pinch 100", "pinch 110", "pinch 105", "pinch end"}));
}

TEST_F(GestureInputTest, ADragKeepsAPinchFromStarting)
{
    viewtest::mousePress(*surface, {100, 100});
    viewtest::mouseMove(*surface, {130, 100});
    sendNative(Qt::BeginNativeGesture, 0);
    sendNative(Qt::ZoomNativeGesture, 0.2);
    viewtest::mouseRelease(*surface, {130, 100});
    // The mouse drag is already 30 points under way, so the native pinch that follows is ignored
    // entirely.
    EXPECT_EQ(recorder.count("pinch"), 0);
}

TEST_F(GestureInputTest, TouchscreenDragPinchAndTaps)
{
    // A touchscreen device for QTest's touch events, which go to the window handle in window
    // coordinates.
    QPointingDevice* touchscreen = QTest::createTouchDevice();
    QWindow* handle = window.windowHandle();

    // One finger dragging.
    QTest::touchEvent(handle, touchscreen).press(0, QPoint(50, 50));
    // This 5-point move is under the 10-point threshold, so the only drag report is at 80, and a
    // drag produces no tap.
    QTest::touchEvent(handle, touchscreen).move(0, QPoint(55, 50));
    QTest::touchEvent(handle, touchscreen).move(0, QPoint(80, 50));
    QTest::touchEvent(handle, touchscreen).release(0, QPoint(80, 50));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"drag 80", "drag end"}));
    recorder.events.clear();

    // Two fingers spreading from 100 to 200 points apart: recognised after 1 %, scale = ratio.
    QTest::touchEvent(handle, touchscreen).press(0, QPoint(150, 150)).press(1, QPoint(250, 150));
    // Repeating the press positions moves nothing and reports nothing.
    QTest::touchEvent(handle, touchscreen).move(0, QPoint(150, 150)).move(1, QPoint(250, 150));
    // 150 points apart against the starting 100 gives a scale of 1.5, reported as 150.
    QTest::touchEvent(handle, touchscreen).move(0, QPoint(125, 150)).move(1, QPoint(275, 150));
    // 200 / 100 = 2, reported as 200.
    QTest::touchEvent(handle, touchscreen).move(0, QPoint(100, 150)).move(1, QPoint(300, 150));
    QTest::touchEvent(handle, touchscreen).release(0, QPoint(100, 150)).release(1, QPoint(300, 150));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"pinch 150", "pinch 200", "pinch end"}));
    recorder.events.clear();

    // Two quick touches at one place are a double tap.
    QTest::touchEvent(handle, touchscreen).press(0, QPoint(60, 60));
    QTest::touchEvent(handle, touchscreen).release(0, QPoint(60, 60));
    // The second touch lands 2 by 1 points from the first, close enough to count as the same
    // place.
    QTest::touchEvent(handle, touchscreen).press(0, QPoint(62, 61));
    QTest::touchEvent(handle, touchscreen).release(0, QPoint(62, 61));
    // After the interval only the double tap is recorded: neither touch becomes a tap on its own.
    viewtest::pump(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"double tap"}));
}

TEST_F(GestureInputTest, HoverFollowsThePointerAndEndsWhenItLeaves)
{
    // The window system announces the pointer entering, then its moves.
    QEnterEvent enter(QPointF(30, 30), QPointF(30, 30), surface->mapToGlobal(QPointF(30, 30)));
    // The enter is sent before any move, so it is the first event recorded.
    QApplication::sendEvent(surface, &enter);
    viewtest::mouseMove(*surface, {30, 30});
    viewtest::mouseMove(*surface, {40, 30});
    EXPECT_EQ(recorder.events.front(), "enter");
    EXPECT_TRUE(recorder.has("hover 40"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(surface, &leave);
    // The leave reports 'leave' and then ends the hover, so 'hover end' comes last.
    EXPECT_EQ(recorder.events.back(), "hover end");
    EXPECT_TRUE(recorder.has("leave"));
}

TEST_F(GestureInputTest, DisablingEndsADragAndReportsNothingMore)
{
    viewtest::mousePress(*surface, {100, 100});
    viewtest::mouseMove(*surface, {150, 100});
    // Disabling in the middle of a drag closes it at once with 'drag end'.
    input->setEnabled(false);
    EXPECT_EQ(recorder.events.back(), "drag end");
    viewtest::mouseMove(*surface, {200, 100});
    viewtest::mouseRelease(*surface, {200, 100});
    viewtest::mouseClick(*surface, {20, 20});
    // The move, the release and the click after disabling are all ignored, and no tap appears even
    // after the interval.
    viewtest::pump(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(recorder.only("drag"), (std::vector<std::string>{"drag 150", "drag end"}));
    EXPECT_EQ(recorder.count("tap"), 0);
    EXPECT_EQ(recorder.events.back(), "drag end") << "nothing after disabling";
}

// --- Popover and sheet ---

class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(900, 700);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        below = new QPushButton(QStringLiteral("Below"), &window);
        below->setMinimumHeight(100);
        // below is laid out first, above owner, and is at least 100 points tall. owner takes the
        // remaining stretch.
        layout->addWidget(below);
        owner = new QWidget(&window);
        owner->setMinimumHeight(500);
        layout->addWidget(owner, 1);
        QObject::connect(below, &QPushButton::clicked, [this] { ++belowClicks; });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Makes this the active window, so key clicks sent to its handle are handled.
        QApplication::setActiveWindow(&window);
    }

    QWidget* content(const QString& text)
    {
        // The label has no parent until a presentation receives it through setContent.
        auto* label = new QLabel(text);
        label->setMinimumSize(200, 120);
        return label;
    }

    QWidget window;
    QPushButton* below = nullptr;
    QWidget* owner = nullptr;
    int belowClicks = 0;
};

TEST_F(PresentationTest, APopoverHangsFromItsAnchorAndClosesOnEscapeOrAClickOutside)
{
    ObservableValue<bool> open(false);
    // The anchor function returns a point in owner's coordinates, here the middle of its top edge.
    Popover popover(owner, [this] { return QPoint(owner->width() / 2, 0); });
    popover.setContent(content(QStringLiteral("Inside")));
    popover.setMinimumPanelSize(QSize(300, 500));
    popover.bind(open.binding());
    int dismissals = 0;
    QObject::connect(&popover, &Presentation::userDismissed, [&] { ++dismissals; });

    open.set(true);
    ASSERT_TRUE(popover.isVisible());
    const QPoint tip = popover.mapTo(&window, popover.arrowTip());
    const QPoint anchor = owner->mapTo(&window, QPoint(owner->width() / 2, 0));
    // With both points mapped to window coordinates, the arrow tip must lie within one point of
    // the anchor on each axis.
    EXPECT_LE(std::abs(tip.x() - anchor.x()), 1);
    EXPECT_LE(std::abs(tip.y() - anchor.y()), 1);
    // The bound allows for the window margin and one point of rounding when the window cannot give
    // the full 500 points.
    EXPECT_GE(popover.panelRect().height(), 500 - 1 - Popover::windowMargin) << "at least 500 points, room permitting";
    viewtest::savePicture(window, "platform-popover");

    // A click inside the panel keeps it.
    const QPoint inside = popover.mapTo(&window, popover.panelRect().center());
    // Sent to the window handle in window coordinates, so the click travels the same route as a
    // real one.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, inside);
    EXPECT_TRUE(open.get());

    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    // Escape writes false back through the binding, hides the popover and counts as one user
    // dismissal.
    EXPECT_FALSE(open.get());
    EXPECT_FALSE(popover.isVisible());
    EXPECT_EQ(dismissals, 1);

    // A click on the button below closes it and is used up.
    open.set(true);
    viewtest::mouseClick(*below, below->rect().center());
    EXPECT_FALSE(open.get());
    // The click outside that closes the popover is consumed, so the button never sees it.
    EXPECT_EQ(belowClicks, 0);
    viewtest::mouseClick(*below, below->rect().center());
    EXPECT_EQ(belowClicks, 1) << "with the popover gone the button works again";
}

TEST_F(PresentationTest, APopoverIgnoresItsOwnContextMenu)
{
    ObservableValue<bool> open(true);
    Popover popover(owner, [this] { return QPoint(owner->width() / 2, 0); });
    popover.setContent(content(QStringLiteral("Inside")));
    popover.bind(open.binding());
    QMenu menu;
    menu.addAction(QStringLiteral("Copy"));
    // The menu opens over the panel as a separate top-level window, and clicking inside it must
    // not be treated as a click outside the popover.
    menu.popup(popover.mapToGlobal(popover.panelRect().center()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(open.get());
}

TEST_F(PresentationTest, ASheetIsModalToItsWindowAndClosesOnEscapeOrItsButton)
{
    ObservableValue<bool> open(false);
    Sheet sheet(owner);
    sheet.setContent(content(QStringLiteral("Sheet")));
    sheet.setMinimumPanelSize(QSize(400, 300));
    sheet.bind(open.binding());
    open.set(true);
    ASSERT_TRUE(sheet.isVisible());
    // The sheet covers the whole window, and its panel lies inside it.
    EXPECT_EQ(sheet.geometry(), window.rect()) << "over the whole window";
    EXPECT_TRUE(window.rect().contains(sheet.mapTo(&window, sheet.panelRect().center())));
    viewtest::savePicture(window, "platform-sheet");

    // The rest of the window takes no clicks and no keys, and the sheet stays.
    viewtest::mouseClick(*below, below->rect().center());
    EXPECT_EQ(belowClicks, 0);
    below->setFocus();
    QTest::keyClick(below, Qt::Key_Space);
    // Neither the click nor the space key reaches below while the sheet is up.
    EXPECT_EQ(belowClicks, 0);
    EXPECT_TRUE(open.get());

    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(open.get());

    open.set(true);
    // closeButton is the sheet's own button. Clicking it writes false back and hides the sheet.
    QAbstractButton* close = sheet.closeButton();
    viewtest::mouseClick(*close, close->rect().center());
    EXPECT_FALSE(open.get());
    EXPECT_FALSE(sheet.isVisible());
}

TEST(Sheet, LeavesAMainWindowsMenuBarWithinReach)
{
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    auto* content = new QWidget;
    window.setCentralWidget(content);
    window.resize(700, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Sheet sheet(content);
    sheet.setPresented(true);
    // The sheet starts just under the menu bar, at bottom() + 1 because QRect's bottom is
    // inclusive, and reaches the window's bottom edge.
    EXPECT_EQ(sheet.geometry().top(), window.menuBar()->geometry().bottom() + 1);
    EXPECT_EQ(sheet.geometry().bottom(), window.rect().bottom());
}

// --- Symbols and the placeholder ---

TEST(Symbols, EveryNamedSymbolShipsAndIsSharpAtAnySizeInTheGivenColour)
{
    const char* names[] = {"tag",  "tag.fill",  "minus.magnifyingglass",  "plus.magnifyingglass",
                           "list.dash",  "gearshape",  "list.bullet.rectangle",  "list.bullet.rectangle.fill",
                           "bookmark", "xmark"};
    const QColor tint(0x1a, 0x73, 0xe8);
    for (const char* name : names) {
        const Symbol symbol(name);
        // Each listed name must resolve to a bundled symbol.
        ASSERT_TRUE(symbol.isValid()) << name;
        // The ink takes the tint; edge pixels (partly covered) are a thin rim at every size, so
        // a large rendering is drawn at its size, not enlarged from a small one.
        double edgeShare[2];
        int i = 0;
        for (const int side : {24, 96}) {
            // Converting to ARGB32 reads every symbol in one pixel format.
            const QImage image = symbol.image(QSizeF(side, side), 1.0, tint).convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(image.size(), QSize(side, side)) << name;
            int ink = 0, edge = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // Fully transparent pixels are background and count for neither share.
                    if (c.alpha() == 0) continue;
                    // Nearly opaque pixels are ink and must be within 6 of the tint in red plus
                    // blue. Green is not checked.
                    if (c.alpha() > 250) {
                        ++ink;
                        EXPECT_LE(std::abs(c.red() - tint.red()) + std::abs(c.blue() - tint.blue()), 6) << name;
                    } else {
                        ++edge;
                    }
                }
            }
            // Requiring more ink pixels than the side length rules out a blank or almost blank
            // image.
            EXPECT_GT(ink, side) << name << " at " << side;
            // The share of partly covered pixels among all drawn ones.
            edgeShare[i++] = double(edge) / double(ink + edge);
        }
        // The rim grows with the side while the area grows with its square. A true rendering at 96
        // should therefore have about a quarter of the edge share it has at 24, whereas an
        // enlarged 24-pixel image would keep the same share. Under 60 % is required.
        EXPECT_LT(edgeShare[1], edgeShare[0] * 0.6) << name << ": large renderings keep sharp edges";
    }
    const QImage hiDpi = Symbol("tag").image(QSizeF(22, 22), 2.0, Qt::black);
    // At a device pixel ratio of 2, a 22-point request yields 44 pixels tagged with that ratio.
    EXPECT_EQ(hiDpi.size(), QSize(44, 44));
    EXPECT_DOUBLE_EQ(hiDpi.devicePixelRatio(), 2.0);
    // A name with a path part is refused just like an unknown name.
    EXPECT_FALSE(Symbol("../regions").isValid());
    EXPECT_FALSE(Symbol("no.such.symbol").isValid());
}

TEST(ContentUnavailable, ShowsSymbolTitleAndDescriptionInTheSecondaryColour)
{
    for (const viewtest::Theme theme : {viewtest::Theme::light, viewtest::Theme::dark}) {
        viewtest::applyTheme(theme);
        ContentUnavailableView view(QStringLiteral("Empty selection"), "bookmark", QStringLiteral("Item is not defined"));
        view.resize(300, 240);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        EXPECT_EQ(view.title(), "Empty selection");
        EXPECT_EQ(view.description(), "Item is not defined");
        EXPECT_EQ(view.symbol().name(), "bookmark");
        const QImage picture = view.grab().toImage();
        // The secondary colour may be translucent (Qt's default is the text at half opacity):
        // what shows is its blend over the window colour.
        const QColor ink = view.palette().color(QPalette::PlaceholderText);
        const QColor ground = view.palette().color(QPalette::Window);
        const double a = ink.alphaF();
        // Each channel is alpha-blended: with alpha 0.5, an ink channel of 0 over a ground of 1
        // shows as 0.5.
        const QColor secondary = QColor::fromRgbF(float(ink.redF() * a + ground.redF() * (1 - a)),
                                                  float(ink.greenF() * a + ground.greenF() * (1 - a)),
                                                  float(ink.blueF() * a + ground.blueF() * (1 - a)));
        // Counts pixels within 12 of the blended colour, as judged by pixelsNear.
        const int matching = viewtest::pixelsNear(picture, secondary, 12);
        EXPECT_GT(matching, 200) << "symbol and texts drawn in the secondary colour, " << viewtest::themeName(theme);
        viewtest::savePicture(view, std::string("platform-content-unavailable-") + viewtest::themeName(theme));
    }
    // Restores the light theme so later tests start from it.
    viewtest::applyTheme(viewtest::Theme::light);
}

}  // namespace
}  // namespace platform::ui

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The QApplication must exist before any widget. The light theme is applied before the tests
    // run, so tests that sample colours or save pictures start from it.
    viewtest::applyTheme(viewtest::Theme::light);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
