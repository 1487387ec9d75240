// The app on the real catalogue and pictures, in light and dark themes: pictures of the window
// (list with thumbnails, a selected crater, the sidebar menu open) and of the Settings window,
// written to build/tests/app/ for review.

#include "app/areolux_app.h"
#include "catalogue/mars_data_manager.h"
#include "globe/scene_coordinator.h"
#include "imaging/cached_memory_image.h"
#include "app/areolux_window.h"
#include "app/content_view.h"
#include "app/find_place_window.h"
#include "app/landmark_list_view.h"
#include "app/landmark_thumbnails.h"
#include "app/settings_window.h"
#include "app/details_scene_view.h"
#include "globe/view/mars_view.h"
#include "platform/scene/gl/scene_view.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x24, 0x24, 0x26), base(0x1c, 0x1c, 0x1e), text(0xf2, 0xf2, 0xf7);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(0x2c, 0x2c, 0x2e));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3c));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0x0a, 0x84, 0xff));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Mid, QColor(0x48, 0x48, 0x4a));
    p.setColor(QPalette::PlaceholderText, QColor(0x98, 0x98, 0x9f));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    return p;
}

QPalette lightPalette()
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    QPalette p = fusion->standardPalette();
    p.setColor(QPalette::Highlight, QColor(0x00, 0x7a, 0xff));
    return p;
}

QString picturePath(const QString& name) { return QStringLiteral(AREOLUX_BINARY_DIR "/tests/app/") + name; }

// The window with its popup menu, as the screen shows them.
QImage screenPicture(QWidget* window)
{
    QCoreApplication::processEvents();
    return window->screen()->grabWindow(0, window->x(), window->y(), window->frameGeometry().width(),
                                        window->frameGeometry().height()).toImage();
}

class AppPictures : public ::testing::TestWithParam<bool> {};

TEST_P(AppPictures, WindowAndSettingsOnTheRealCatalogue)
{
    const bool dark = GetParam();
    QApplication::setPalette(dark ? darkPalette() : lightPalette());
    const QString theme = dark ? "dark" : "light";

    MarsDataManager& catalogue = MarsDataManager::shared();
    app::AreoluxApp app(catalogue, imaging::CachedMemoryImage::shared());
    ui::AreoluxWindow* window = app.start();
    window->move(0, 0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 5000));
    ui::ContentView& content = window->contentView();
    ASSERT_GT(content.currentLandmarks().size(), 1000u);  // the craters

    // A crater with a picture a little down the list, selected from the globe.
    const auto& craters = content.currentLandmarks();
    const auto pictured = std::find_if(craters.begin() + 4, craters.end(), [](const MarsLandmark& l) { return l._imageName().has_value(); });
    ASSERT_NE(pictured, craters.end());
    content.sceneCoordinator().selectLandmarkIndex(pictured->_index());
    ASSERT_TRUE(content.selection().has_value());
    // The visible rows' thumbnails are prepared off the UI thread; the list shows them as they come.
    window->repaint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.thumbnails().pending() == 0; }, 20000));
    QTest::qWait(100);
    const QImage shown = window->grab().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(shown.save(picturePath("window-" + theme + ".png")));

    // The sidebar's menu, open.
    // The button runs its menu in a loop of its own: the picture is taken from inside it.
    QMenu& menu = content.categoriesMenu();
    bool saved = false;
    QTimer::singleShot(0, &menu, [&] {
        if (QTest::qWaitFor([&] { return menu.isVisible(); }, 3000)) {
            QTest::qWait(150);
            saved = screenPicture(window).save(picturePath("sidebar-menu-" + theme + ".png"));
        }
        menu.close();
    });
    QTest::mouseClick(&content.categoriesMenuButton(), Qt::LeftButton);
    EXPECT_TRUE(saved);

    // Compact width, then the inspector as a sheet over the window, as the screen shows it.
    window->resize(720, 640);
    QTest::qWait(300);
    EXPECT_TRUE(window->grab().toImage().save(picturePath("window-compact-" + theme + ".png")));
    QTest::mouseClick(&content.inspectorButton(), Qt::LeftButton);
    ASSERT_TRUE(content.inspectorSheetOpened());
    QTest::qWait(500);
    EXPECT_TRUE(screenPicture(window).save(picturePath("window-compact-sheet-" + theme + ".png")));
    content.setInspectorSheetOpened(false);

    ui::SettingsWindow* settings = app.openSettings();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings, 5000));
    EXPECT_TRUE(settings->grab().toImage().save(picturePath("settings-sources-" + theme + ".png")));
    settings->pages().setCurrentIndex(1);
    QTest::qWait(50);
    EXPECT_TRUE(settings->grab().toImage().save(picturePath("settings-renderer-" + theme + ".png")));
    settings->pages().setCurrentIndex(2);
    QTest::qWait(50);
    EXPECT_TRUE(settings->grab().toImage().save(picturePath("settings-shortcuts-" + theme + ".png")));
}

TEST_P(AppPictures, FindPlaceOnTheRealCatalogue)
{
    const bool dark = GetParam();
    QApplication::setPalette(dark ? darkPalette() : lightPalette());
    const QString theme = dark ? "dark" : "light";

    app::AreoluxApp app(MarsDataManager::shared(), imaging::CachedMemoryImage::shared());
    ui::AreoluxWindow* window = app.start();
    window->move(0, 0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 5000));
    QTest::qWait(300);  // the globe's first frames
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    auto* find = window->findChild<ui::FindPlaceWindow*>();
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(find, 5000));
    QTest::keyClicks(&find->searchField(), "mari");
    ASSERT_GT(find->resultList().topLevelItemCount(), 3);
    QTest::qWait(50);
    EXPECT_TRUE(find->grab().toImage().save(picturePath("find-place-" + theme + ".png")));

    // Chosen: the window as it shows the place once the globe has turned to it.
    QTest::keyClick(&find->searchField(), Qt::Key_Return);
    ui::ContentView& content = window->contentView();
    ASSERT_TRUE(content.selection().has_value());
    const long chosen = content.selection()->_index();
    // A turn under the sanitizers on a loaded machine takes far longer than the eye sees it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return content.sceneCoordinator().scene()->selectedIndex == chosen; }, 180000));
    scene::SceneView& globe = content.detailsSceneView().marsView().sceneView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return globe.isSettled(); }, 180000));
    EXPECT_TRUE(window->grab().toImage().save(picturePath("find-place-chosen-" + theme + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Themes, AppPictures, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
