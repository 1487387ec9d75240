// The host window offscreen: it plays timelines only while shown, applies sizes and
// parameters at once, keeps them and its position with the instance.

#include "fake_clock.h"
#include "offscreen_application.h"
#include "platform/widgetkit/configuration_sheet.h"
#include "platform/widgetkit/widget_window.h"
#include "widget/mars_day.h"
#include "widget/mars_day_configuration_intent.h"

#include <QComboBox>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "program_run.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace platform::widgetkit {
namespace {

const auto* const kApplication = ::testing::AddGlobalTestEnvironment(new widget_test::OffscreenApplication);

class WidgetWindowTest : public ::testing::Test {
protected:
    WidgetWindowTest()
        : clock_(widget_test::kNewYear2024),
          marsDay_(std::make_shared<widget::WidgetImages>(AREOLUX_TEST_RESOURCE_DIR), &clock_),
          configuration_(marsDay_.body()),
          store_(dir_.path().toStdString(), configuration_->intentDefinition()) {}

    std::unique_ptr<WidgetWindow> open(InstanceConfiguration instance) {
        return std::make_unique<WidgetWindow>(configuration_, store_, "desk", std::move(instance), clock_);
    }

    InstanceConfiguration stored() const { return store_.load("desk", {"MarsDay", WidgetFamily::systemSmall, std::nullopt, {}}).configuration; }

    QTemporaryDir dir_;
    widget_test::FakeClock clock_;
    widget::MarsDay marsDay_;
    std::shared_ptr<const WidgetConfiguration> configuration_;
    InstanceStore store_;
};

TEST_F(WidgetWindowTest, PlaysOnlyWhileShown) {
    auto window = open({"MarsDay", WidgetFamily::systemSmall, std::nullopt, {{"rover", 2}, {"bgColor", 1}}});
    EXPECT_TRUE(window->player().isPaused());
    EXPECT_EQ(window->player().timelinesRequested(), 0);
    window->show();
    EXPECT_FALSE(window->player().isPaused());
    EXPECT_EQ(window->player().timelinesRequested(), 1);
    EXPECT_EQ(window->size(), QSize(170, 170));

    // The window draws the configured entry: red background in the padding.
    const QImage image = window->grab().toImage();
    const QColor at = image.pixelColor(8, 85);
    EXPECT_GT(at.red(), 200);
    EXPECT_LT(at.green(), 90);

    window->hide();
    EXPECT_TRUE(window->player().isPaused());
    EXPECT_FALSE(window->player().nextWake().has_value());
    // A change while hidden is asked for when the window shows again, once.
    window->setParameters({{"rover", 3}});
    EXPECT_EQ(window->player().timelinesRequested(), 1);
    window->show();
    EXPECT_FALSE(window->player().isPaused());
    EXPECT_EQ(window->player().timelinesRequested(), 2);
}

TEST_F(WidgetWindowTest, PausesWhileTheSessionIsLocked) {
    auto window = open({"MarsDay", WidgetFamily::systemSmall, std::nullopt, {}});
    window->show();
    auto* monitor = window->findChild<platform::ui::SessionLockMonitor*>();
    ASSERT_NE(monitor, nullptr);
    // What the desktop's screen saver announces on the session bus.
    QMetaObject::invokeMethod(monitor, "screenSaverActiveChanged", Qt::DirectConnection, Q_ARG(bool, true));
    EXPECT_TRUE(window->player().isPaused());
    clock_.advance(600);
    QMetaObject::invokeMethod(monitor, "screenSaverActiveChanged", Qt::DirectConnection, Q_ARG(bool, false));
    EXPECT_FALSE(window->player().isPaused());
    EXPECT_EQ(window->player().timelinesRequested(), 2);  // the old timeline ended while locked
}

TEST_F(WidgetWindowTest, SizesAndParametersApplyAtOnceAndAreKept) {
    auto window = open({"MarsDay", WidgetFamily::systemSmall, std::nullopt, {}});
    window->show();
    window->setFamily(WidgetFamily::systemLarge);
    EXPECT_EQ(window->size(), QSize(364, 382));
    EXPECT_EQ(stored().family, WidgetFamily::systemLarge);
    EXPECT_EQ(window->player().timelinesRequested(), 2);

    window->setParameters({{"rover", 1}, {"bgColor", 5}});
    EXPECT_EQ(stored().parameters, (IntentArchive{{"rover", 1}, {"bgColor", 5}}));
    EXPECT_EQ(window->player().timelinesRequested(), 3);
    const QImage image = window->grab().toImage();
    EXPECT_EQ(image.pixelColor(8, 190), QColor(Qt::white));
}

TEST_F(WidgetWindowTest, DraggingMovesTheWindowAndKeepsThePosition) {
    auto window = open({"MarsDay", WidgetFamily::systemSmall, std::make_pair(100, 120), {}});
    window->show();
    EXPECT_EQ(window->pos(), QPoint(100, 120));
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(50, 50));
    QMouseEvent move(QEvent::MouseMove, QPointF(90, 70), window->mapToGlobal(QPointF(90, 70)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &move);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, window->mapFromGlobal(window->mapToGlobal(QPoint(90, 70))));
    EXPECT_EQ(window->pos(), QPoint(140, 140));
    ASSERT_TRUE(stored().position.has_value());
    EXPECT_EQ(*stored().position, std::make_pair(140, 140));
}

// Right-clicks the window and clicks the menu item titled `title` once the menu is up; returns
// whether the item was checked when the menu showed it, or nothing when there was no such item.
std::optional<bool> chooseFromContextMenu(QWidget& window, const QString& title) {
    std::optional<bool> wasChecked;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* action : menu->actions()) {
            if (action->text() != title) continue;
            wasChecked = action->isChecked();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return;
        }
        menu->close();
    });
    // Through the window system, as a real click arrives, so that Qt makes the context menu event.
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, QPoint(60, 60));
    // Platforms that open the menu on release have it open now; the others had it at the press.
    QCoreApplication::processEvents();
    return wasChecked;
}

TEST_F(WidgetWindowTest, StartAtLoginAddsAndRemovesTheInstancesAutostartEntry) {
    const std::filesystem::path file =
        std::filesystem::path(dir_.path().toStdString()) / "autostart" / "org.areolux.SolWidget.desk.desktop";
    auto window = std::make_unique<WidgetWindow>(
        configuration_, store_, "desk", InstanceConfiguration{"MarsDay", WidgetFamily::systemSmall, std::nullopt, {}},
        clock_, AutostartEntry(file, {"/usr/bin/solwidget", {"--instance", "desk"}, "SolWidget (desk)", "", "org.areolux.SolWidget"}));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    EXPECT_EQ(chooseFromContextMenu(*window, "Start at Login"), std::optional(false));
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(window->startsAtLogin());
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Exec=\"/usr/bin/solwidget\" \"--instance\" \"desk\"\n"), std::string::npos) << text.str();
    const ProgramRun check = runCommand(std::string(DESKTOP_FILE_VALIDATE) + " " + shellQuoted(file.string()));
    EXPECT_EQ(check.status, 0) << check.out << check.err;

    // The menu shows the item checked, and choosing it again takes the entry away.
    EXPECT_EQ(chooseFromContextMenu(*window, "Start at Login"), std::optional(true));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(window->startsAtLogin());
}

TEST_F(WidgetWindowTest, WithoutALoginItemTheMenuOffersNone) {
    auto window = open({"MarsDay", WidgetFamily::systemSmall, std::nullopt, {}});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(chooseFromContextMenu(*window, "Start at Login"), std::nullopt);
}

TEST(ConfigurationSheet, OffersTheDefinitionsCasesAndReportsEveryChoice) {
    const auto& definition = widget::MarsDayConfigurationIntent::definition();
    std::vector<IntentArchive> changes;
    ConfigurationSheet sheet(definition, {{"rover", 2}}, [&](const IntentArchive& p) { changes.push_back(p); });
    const auto choosers = sheet.findChildren<QComboBox*>();
    ASSERT_EQ(choosers.size(), 2);
    QComboBox* rover = choosers[0];
    QComboBox* background = choosers[1];
    EXPECT_EQ(rover->count(), 4);
    EXPECT_EQ(background->count(), 8);
    EXPECT_EQ(rover->currentData().toInt(), 2);       // the stored value
    EXPECT_EQ(background->currentData().toInt(), 0);  // unset shows the default

    const int white = background->findData(5);
    background->setCurrentIndex(white);
    emit background->activated(white);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes.back(), (IntentArchive{{"rover", 2}, {"bgColor", 5}}));
}

}  // namespace
}  // namespace platform::widgetkit
