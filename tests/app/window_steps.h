#pragma once
// The steps the window tests take with a real window: activating it, typing, letting deferred
// calls run and waiting for the globe's frames; and their fixture, the app with its first window.

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/areolux_app.h"
#include "app_test_fixture.h"
#include "globe/scene_coordinator.h"
#include "app/areolux_window.h"
#include "app/details_scene_view.h"
#include "globe/view/mars_view.h"
#include "platform/scene/gl/scene_view.h"
#include "app/content_view.h"
#include "view_test_support.h"

namespace app_test {

// Waits until the window is the active one and the app's focus channel has followed.
inline bool activate(app::AreoluxApp& app, QWidget* window)
{
    window->raise();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window, 30000)) return false;
    QCoreApplication::processEvents();
    return true;
}

// Types a key combination where the keyboard focus is, as a keyboard would deliver it.
inline void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, modifiers);
    QCoreApplication::processEvents();
}

// Runs the deferred calls of the current turn.
inline void settle()
{
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Waits until the globe has drawn a few frames at full size; false where there is no OpenGL.
inline bool globeReady(ui::ContentView& content)
{
    globe::DetailsSceneView& details = content.detailsSceneView();
    if (!viewtest::waitUntil([&] { return details.globeScale() >= 1.0; })) return false;
    int frames = 0;
    const QMetaObject::Connection counting = QObject::connect(
        &details.marsView().sceneView(), &scene::SceneView::frameSwapped, [&] { ++frames; });
    const bool drawn = viewtest::waitUntil([&] { return frames >= 3; });
    QObject::disconnect(counting);
    return drawn;
}

// A test with the app's first window open and active.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = fixture_.app().start();
        ASSERT_TRUE(activate(fixture_.app(), window_));
        settle();
    }
    void TearDown() override { fixture_.reset(); }

    ui::ContentView& content() { return window_->contentView(); }
    globe::SceneCoordinator& coordinator() { return content().sceneCoordinator(); }

    FiveCategoryApp fixture_;
    ui::AreoluxWindow* window_ = nullptr;
};

}  // namespace app_test
