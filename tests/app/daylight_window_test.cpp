// Daylight on the globe as a user meets it: View > "Show Daylight" (Ctrl+Shift+T) in a real
// window, the Sun's light at a fixed instant seen through the renderer, and the time control.

#include "app_test_fixture.h"

#include "app_state/scene_data.h"
#include "globe/mars_scene.h"
#include "globe/scene_coordinator.h"
#include "app/details_scene_view.h"
#include "globe/view/mars_view.h"
#include "marstime/mars_ellipsoid.h"
#include "marstime/utc_calendar.h"
#include "platform/scene/gl/scene_view.h"
#include "app/areolux_window.h"
#include "app/command_menu_bar.h"
#include "app/content_view.h"
#include "ui/daylight_clock.h"
#include "ui/daylight_control.h"
#include "app/globe_image_export.h"
#include "app/main_commands.h"
#include "view_test_support.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using ui::ContentView;
namespace id = ui::command_id;

constexpr auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;

double systemNow()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The median brightness (red + green + blue) of the 9 × 9 pixels around `at`: the surface's
// light, not that of a graticule line crossing it.
int brightness(const QImage& image, QPointF at)
{
    std::vector<int> values;
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            const QColor c = image.pixelColor(int(std::lround(at.x())) + dx, int(std::lround(at.y())) + dy);
            values.push_back(c.red() + c.green() + c.blue());
        }
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

class DaylightWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = fixture_.app().start();
        window_->raise();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_, 5000));
        QCoreApplication::processEvents();
        // Star dust would keep the view drawing; these tests wait for it to be quiet.
        coordinator().scene()->removeAllParticleSystems();
        counting_ = QObject::connect(&marsView().sceneView(), &scene::SceneView::frameSwapped, [this] { ++frames_; });
    }
    void TearDown() override
    {
        QObject::disconnect(counting_);
        fixture_.reset();
    }

    ContentView& content() { return window_->contentView(); }
    globe::SceneCoordinator& coordinator() { return content().sceneCoordinator(); }
    globe::MarsView& marsView() { return content().detailsSceneView().marsView(); }
    QImage picture() { return marsView().sceneView().grabFramebuffer(); }

    void type(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
    }

    // Waits for a frame after now (unless the picture may already show what changed) and then
    // for the view to stay quiet (frames on demand).
    bool drawnAndQuiet(bool newFrame = true)
    {
        const int start = frames_;
        if (newFrame && !viewtest::waitUntil([&] { return frames_ > start; }, 30000)) {
            ADD_FAILURE() << "no frame after a change";
            return false;
        }
        QElapsedTimer quiet;
        quiet.start();
        int seen = frames_;
        return viewtest::waitUntil(
            [&] {
                if (frames_ != seen) seen = frames_, quiet.restart();
                return quiet.elapsed() >= 400;
            },
            20000) || (ADD_FAILURE() << "frames keep coming: " << frames_ - start, false);
    }

    // The camera straight above planetocentric `latitude` (north) and `eastLongitude`.
    void look(double latitude, double eastLongitude, float orbit = 20)
    {
        coordinator().editCameraParameters([&](globe::SceneCameraParameters& camera) {
            camera.theta = float(eastLongitude + 90);
            camera.phi = float(latitude);
            camera.orbit = orbit;
            camera.vTheta = 0;
            camera.vPhi = 0;
        });
        coordinator().scene()->requestFrame();
    }

    // Where a surface point is drawn, in the view's points.
    QPointF onScreen(double latitude, double westLongitude)
    {
        const scene::Vector3 d = globe::MarsScene::surfaceDirection(latitude, westLongitude);
        const float r = coordinator().scene()->planetGeometry;
        const scene::Vector3 p = marsView().sceneView().renderer().projectPoint({d.x * r, d.y * r, d.z * r});
        return {p.x, p.y};
    }

    app_test::FiveCategoryApp fixture_;
    ui::AreoluxWindow* window_ = nullptr;
    int frames_ = 0;
    QMetaObject::Connection counting_;
};

TEST_F(DaylightWindowTest, ShowDaylightIsOffByDefaultAndTheShortcutTurnsItOnAndOff)
{
    QAction* action = window_->commandMenuBar().action(id::toggleDaylight);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Show Daylight");
    EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+T")));
    EXPECT_TRUE(action->isCheckable());
    EXPECT_FALSE(action->isChecked());
    EXPECT_FALSE(content().daylightShown());
    EXPECT_FALSE(coordinator().scene()->showsDaylight());
    EXPECT_EQ(content().daylightControl(), nullptr);

    type(Qt::Key_T, ctrlShift);
    ASSERT_TRUE(content().daylightShown());
    EXPECT_TRUE(content().sceneData().daylightShown);
    EXPECT_TRUE(coordinator().scene()->showsDaylight());
    ASSERT_NE(content().daylightControl(), nullptr);
    EXPECT_TRUE(content().daylightControl()->isVisible());
    window_->commandMenuBar().rebuild();
    EXPECT_TRUE(action->isChecked());
    // It starts at now, follows it, and its minute timer runs while the window is shown.
    ui::DaylightClock& clock = *content().daylightClock();
    EXPECT_TRUE(clock.followsNow());
    EXPECT_NEAR(clock.instant(), systemNow(), 5);
    EXPECT_TRUE(viewtest::waitUntil([&] { return clock.timerActive(); }, 5000));

    // The control sits on the globe, at its bottom-right corner (the legend has the left).
    ui::DaylightControl& control = *content().daylightControl();
    QWidget& area = marsView();
    EXPECT_EQ(control.parentWidget(), &area);
    EXPECT_EQ(control.geometry().right() + 1, area.width() - ui::DaylightControl::margin);
    EXPECT_EQ(control.geometry().bottom() + 1, area.height() - ui::DaylightControl::margin);
    EXPECT_LT(control.width(), area.width());

    type(Qt::Key_T, ctrlShift);
    EXPECT_FALSE(content().daylightShown());
    EXPECT_FALSE(coordinator().scene()->showsDaylight());
    EXPECT_EQ(content().daylightControl(), nullptr);
    EXPECT_EQ(content().daylightClock(), nullptr);
    window_->commandMenuBar().rebuild();
    EXPECT_FALSE(action->isChecked());
}

TEST_F(DaylightWindowTest, TheHemisphereFacingTheSubsolarPointIsLitAndItsAntipodeIsDark)
{
    // The fixture's maps have no pictures: a plain light grey planet shows the light best.
    coordinator().scene()->planetMaterial->diffuse.setColor(scene::Color::white(0.8f));
    content().setDaylightShown(true);
    ui::DaylightClock& clock = *content().daylightClock();
    clock.setInstant(*marstime::utcInstant({2024, 1, 1, 0, 0, 0}));
    // Where the Sun stands: 2.76° N 43.18° W (planetographic), for the map a planetocentric
    // latitude and an east longitude.
    const double declination = clock.sun().declination, west = clock.sun().subsolarLongitudeWest;
    ASSERT_NEAR(declination, 2.7599, 1e-3);
    ASSERT_NEAR(west, 43.1817, 1e-3);
    const double latitude = marstime::planetocentricLatitude(declination);

    // Facing the subsolar point: it is bright, whatever the camera's own light would do.
    look(latitude, -west);
    ASSERT_TRUE(drawnAndQuiet());
    const QImage day = picture();
    day.save(QStringLiteral(AREOLUX_BINARY_DIR "/tests/app/daylight-subsolar.png"));
    const QPointF subsolar = onScreen(declination, west);
    EXPECT_NEAR(subsolar.x(), marsView().width() / 2.0, 2);
    EXPECT_NEAR(subsolar.y(), marsView().height() / 2.0, 2);
    EXPECT_GT(brightness(day, subsolar * marsView().devicePixelRatioF()), 450);

    // Facing the antipode: dark, where the camera's light alone would light it fully.
    look(-latitude, 180 - west);
    ASSERT_TRUE(drawnAndQuiet());
    const QImage night = picture();
    night.save(QStringLiteral(AREOLUX_BINARY_DIR "/tests/app/daylight-antipode.png"));
    const QPointF antipode = onScreen(-declination, west + 180);
    EXPECT_NEAR(antipode.x(), marsView().width() / 2.0, 2);
    // Dark: the faint night level that keeps the disc's shape, a small part of the day's light.
    const int dayLight = brightness(day, subsolar * marsView().devicePixelRatioF());
    EXPECT_LT(brightness(night, antipode * marsView().devicePixelRatioF()), 100);
    EXPECT_LT(6 * brightness(night, antipode * marsView().devicePixelRatioF()), dayLight);

    // From the side, 90° east of the Sun: the terminator crosses the middle; 40° toward the
    // Sun is day, 40° away from it (well past the terminator, on the visible side) is night.
    look(latitude, -west + 90);
    ASSERT_TRUE(drawnAndQuiet());
    const QImage side = picture();
    side.save(QStringLiteral(AREOLUX_BINARY_DIR "/tests/app/daylight-terminator.png"));
    const double dpr = marsView().devicePixelRatioF();
    EXPECT_GT(brightness(side, onScreen(15, west - 50) * dpr), 250);
    EXPECT_LT(brightness(side, onScreen(15, west - 130) * dpr), 100);
    viewtest::savePicture(*window_, "daylight-window-on");

    // Off again: the camera's light is back and lights the point facing the viewer.
    content().setDaylightShown(false);
    ASSERT_TRUE(drawnAndQuiet());
    EXPECT_GT(brightness(picture(), onScreen(15, west - 130) * dpr), 450);

    viewtest::savePicture(*window_, "daylight-window-off");
}

TEST_F(DaylightWindowTest, TheTimeControlStepsTakesTypedUtcAndReturnsToNow)
{
    for (const viewtest::Theme theme : {viewtest::Theme::light, viewtest::Theme::dark}) {
        viewtest::applyTheme(theme);
        SCOPED_TRACE(viewtest::themeName(theme));
        content().setDaylightShown(true);
        ui::DaylightClock& clock = *content().daylightClock();
        ui::DaylightControl& control = *content().daylightControl();
        EXPECT_FALSE(control.nowButton().isEnabled());

        // Typed UTC, Enter: the globe shows that instant and the control says where the Sun is.
        control.instantField().setFocus();
        control.instantField().selectAll();
        QTest::keyClicks(&control.instantField(), QStringLiteral("2024-01-01 00:00"));
        QTest::keyClick(&control.instantField(), Qt::Key_Return);
        EXPECT_EQ(clock.instant(), *marstime::utcInstant({2024, 1, 1, 0, 0, 0}));
        EXPECT_FALSE(clock.followsNow());
        EXPECT_FALSE(clock.timerActive());
        EXPECT_TRUE(control.nowButton().isEnabled());
        EXPECT_EQ(control.instantField().text(), "2024-01-01 00:00 UTC");
        EXPECT_EQ(control.subsolarLabel().text(), QString::fromUtf8("Sun overhead at 2.73° N 316.82° E"));
        const scene::Vector3 sunThen = coordinator().scene()->planetMaterial->daylight.towardSun;

        // Steps of a sol and a Mars hour, each way.
        const double start = clock.instant();
        QTest::mouseClick(&control.laterSolButton(), Qt::LeftButton);
        EXPECT_NEAR(clock.instant() - start, ui::DaylightClock::solSeconds, 1e-6);
        QTest::mouseClick(&control.laterHourButton(), Qt::LeftButton);
        EXPECT_NEAR(clock.instant() - start, ui::DaylightClock::solSeconds + ui::DaylightClock::marsHourSeconds, 1e-6);
        // A Mars hour later the Sun stands 15° farther west (less the drift of the equation of time).
        EXPECT_NEAR(std::remainder(clock.sun().subsolarLongitudeWest - 43.18, 360), 15, 0.3);
        EXPECT_NE(coordinator().scene()->planetMaterial->daylight.towardSun, sunThen);
        QTest::mouseClick(&control.earlierHourButton(), Qt::LeftButton);
        QTest::mouseClick(&control.earlierSolButton(), Qt::LeftButton);
        EXPECT_NEAR(clock.instant(), start, 1e-6);
        ASSERT_TRUE(viewtest::waitUntil([&] { return content().detailsSceneView().globeScale() >= 1.0; }));
        ASSERT_TRUE(drawnAndQuiet(false));
        viewtest::savePicture(*window_, std::string("daylight-control-") + viewtest::themeName(theme));

        // Text it cannot read leaves the instant as it was, and says so.
        control.instantField().setFocus();
        control.instantField().selectAll();
        QTest::keyClicks(&control.instantField(), QStringLiteral("tomorrow"));
        QTest::keyClick(&control.instantField(), Qt::Key_Return);
        EXPECT_NEAR(clock.instant(), start, 1e-6);
        EXPECT_FALSE(control.instantField().styleSheet().isEmpty());

        // Now: back to the system clock, and its timer runs again.
        QTest::mouseClick(&control.nowButton(), Qt::LeftButton);
        EXPECT_TRUE(clock.followsNow());
        EXPECT_NEAR(clock.instant(), systemNow(), 5);
        EXPECT_TRUE(clock.timerActive());
        EXPECT_FALSE(control.nowButton().isEnabled());

        // Now moving on while the user types does not overwrite the typing.
        control.instantField().setFocus();
        control.instantField().selectAll();
        QTest::keyClicks(&control.instantField(), QStringLiteral("2030-0"));
        const double typedAt = clock.instant();
        clock.setRunning(false);
        QTest::qWait(50);
        clock.setRunning(true);  // catches up with now at once
        EXPECT_GT(clock.instant(), typedAt);
        EXPECT_EQ(control.instantField().text(), "2030-0");
        content().setDaylightShown(false);
    }
    viewtest::applyTheme(viewtest::Theme::light);
}

TEST_F(DaylightWindowTest, SixClicksOnOneHourLaterAtOneSpotStepSixHoursAndTheBoxKeepsItsPlace)
{
    content().setDaylightShown(true);
    ui::DaylightClock& clock = *content().daylightClock();
    ui::DaylightControl& control = *content().daylightControl();
    ASSERT_TRUE(clock.followsNow());
    QWidget& globe = *control.parentWidget();
    const QRect box = control.geometry();
    // The pointer stays where "+1 h" was before the first click; each click goes to whatever
    // lies under it then, as a real pointer's would.
    const QPoint spot = control.laterHourButton().mapTo(&globe, control.laterHourButton().rect().center());
    const double start = clock.instant();
    for (int click = 0; click < 6; ++click) {
        QWidget* under = globe.childAt(spot);
        ASSERT_EQ(under, &control.laterHourButton()) << "click " << click;
        QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(&globe, spot));
        QCoreApplication::processEvents();
        EXPECT_EQ(control.geometry(), box) << "click " << click;
    }
    // The first click leaves now, which may have moved on by a minute tick since `start`.
    EXPECT_NEAR(clock.instant() - start, 6 * ui::DaylightClock::marsHourSeconds, 61);
    EXPECT_FALSE(clock.followsNow());

    // Typed instants anywhere on Mars's year and back to now: the box stays put.
    for (const char* typed : {"2024-01-01 00:00", "2025-06-30 12:34", "1999-12-31 23:59"}) {
        control.instantField().setFocus();
        control.instantField().selectAll();
        QTest::keyClicks(&control.instantField(), QString::fromUtf8(typed));
        QTest::keyClick(&control.instantField(), Qt::Key_Return);
        EXPECT_EQ(control.geometry(), box) << typed;
    }
    QTest::mouseClick(&control.nowButton(), Qt::LeftButton);
    EXPECT_TRUE(clock.followsNow());
    EXPECT_EQ(control.geometry(), box);
}

TEST_F(DaylightWindowTest, AfterEnterTheGlobeHasTheKeysAndWindowKeysWorkFromTheField)
{
    content().setDaylightShown(true);
    ui::DaylightControl& control = *content().daylightControl();
    QLineEdit& field = control.instantField();
    const auto typeInField = [&](const char* text) {
        field.setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return field.hasFocus(); }, 2000));
        field.selectAll();
        QTest::keyClicks(&field, QString::fromUtf8(text));
    };

    // A time, Enter: the globe has the keyboard again, and Ctrl+E asks for the picture's size.
    typeInField("2024-01-01 00:00");
    type(Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(marsView().hasFocus());
    ui::GlobeImageExport& exporter = window_->imageExport();
    type(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(viewtest::waitUntil([&] { return exporter.sizeDialog() && exporter.sizeDialog()->isVisible(); }, 30000));
    exporter.sizeDialog()->reject();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_, 5000));

    // From inside the field, before Enter, the window's keys act on the window; the field keeps
    // what it edits with.
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool()> done;
    };
    const bool labels = coordinator().sceneSelectedTag();
    const int category = content().sceneData().selectedCategory;
    const Case cases[] = {
        {"Ctrl+Shift+L toggles the labels", Qt::Key_L, ctrlShift,
         [&] { return coordinator().sceneSelectedTag() != labels; }},
        {"Ctrl+Shift+C steps the category", Qt::Key_C, ctrlShift,
         [&] { return content().sceneData().selectedCategory != category; }},
        {"F9 hides the sidebar", Qt::Key_F9, Qt::NoModifier, [&] { return !content().sidebarShown(); }},
        {"Ctrl+E asks for the picture's size", Qt::Key_E, Qt::ControlModifier,
         [&] { return exporter.sizeDialog() && exporter.sizeDialog()->isVisible(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        typeInField("2030-01");
        QTest::keyClick(&field, c.key, c.modifiers);
        EXPECT_TRUE(viewtest::waitUntil(c.done, 30000));
        EXPECT_EQ(field.text(), "2030-01");  // the key did not edit the field
    }
    exporter.sizeDialog()->reject();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_, 5000));

    // The field's own keys stay its own: "+" is typed, not a zoom; Ctrl+A selects the text.
    const float orbit = coordinator().cameraParameters().orbit;
    typeInField("2030");
    QTest::keyClick(&field, Qt::Key_Plus);
    EXPECT_EQ(field.text(), "2030+");
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field.selectedText(), "2030+");
    EXPECT_FLOAT_EQ(coordinator().cameraParameters().orbit, orbit);
}

}  // namespace
