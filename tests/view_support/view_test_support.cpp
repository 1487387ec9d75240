/*
 * Implements the shared window-test helpers. Each mouse helper finds the widget's top-level window
 * and maps the point into that window's coordinates. It then sends the event to the QWindow, so
 * input takes the same route as window-system input rather than going straight to the widget. The
 * theme helpers build a Fusion palette and install the style and palette application-wide. The
 * waiting helpers keep the event loop running, and pictures are grabbed from the whole top-level
 * window.
 */
#include "view_test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <string>

namespace viewtest {
namespace {

QWindow& windowOf(QWidget& widget)
{
    // Events always go to the top-level window, even when `widget` is nested deep inside it.
    QWidget* top = widget.window();
    // winId() makes a native window when none exists yet, so the QWindow handle is there even
    // before the widget has been shown.
    if (!top->windowHandle()) top->winId();
    return *top->windowHandle();
}

QPoint inWindow(QWidget& widget, QPointF point)
{
    // Rounds the point to whole pixels and maps it into the top-level window's coordinates, which
    // QTest's QWindow overloads expect.
    return widget.mapTo(widget.window(), point.toPoint());
}

}  // namespace

QPalette palette(Theme theme)
{
    // A temporary Fusion style is created only to read its standard palette, then deleted at once.
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    QPalette palette = fusion->standardPalette();
    delete fusion;
    // The light theme keeps Fusion's standard colours and only sets the highlight and link colours
    // to blue.
    if (theme == Theme::light) {
        palette.setColor(QPalette::Highlight, QColor(0x1a, 0x73, 0xe8));
        palette.setColor(QPalette::Link, QColor(0x1a, 0x73, 0xe8));
        return palette;
    }
    // A dark desktop theme, as Breeze Dark or Adwaita dark give it.
    const QColor window(0x2b, 0x2b, 0x2e), text(0xe8, 0xe8, 0xea), base(0x1f, 0x1f, 0x22);
    // The dark theme sets each role for all three colour groups alike; only the disabled group
    // gets a dimmed text colour.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, disabled ? QColor(0x7a, 0x7a, 0x7e) : text);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, QColor(0x33, 0x33, 0x37));
        palette.setColor(group, QPalette::Text, disabled ? QColor(0x7a, 0x7a, 0x7e) : text);
        palette.setColor(group, QPalette::Button, QColor(0x38, 0x38, 0x3c));
        palette.setColor(group, QPalette::ButtonText, disabled ? QColor(0x7a, 0x7a, 0x7e) : text);
        palette.setColor(group, QPalette::Mid, QColor(0x4a, 0x4a, 0x4f));
        palette.setColor(group, QPalette::Dark, QColor(0x18, 0x18, 0x1a));
        palette.setColor(group, QPalette::Light, QColor(0x50, 0x50, 0x55));
        palette.setColor(group, QPalette::Midlight, QColor(0x44, 0x44, 0x48));
        palette.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
        palette.setColor(group, QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0xa0));
        palette.setColor(group, QPalette::Highlight, QColor(0x3d, 0x8e, 0xf0));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::Link, QColor(0x5a, 0xa2, 0xf5));
        palette.setColor(group, QPalette::ToolTipBase, window);
        palette.setColor(group, QPalette::ToolTipText, text);
        palette.setColor(group, QPalette::BrightText, Qt::white);
    }
    return palette;
}

void applyTheme(Theme theme)
{
    // A fresh Fusion style is created here, because the one made in palette() has already been
    // deleted.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(palette(theme));
    // Delivers the resulting change events, so widgets that already exist take on the new look
    // before the caller goes on.
    QApplication::processEvents();
}

const char* themeName(Theme theme) { return theme == Theme::light ? "light" : "dark"; }

bool waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is checked before any waiting, so one that already holds returns true at once.
    while (!condition()) {
        // The timeout is checked only after a failed check, so a condition that becomes true just
        // before the deadline still succeeds.
        if (clock.elapsed() > milliseconds) return false;
        // Handles events for up to 20 ms, then sleeps 5 ms in QTest's loop, which also processes
        // deferred deletes.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

void pump(int milliseconds) { QTest::qWait(milliseconds); }

void mousePress(QWidget& widget, QPointF point, Qt::MouseButton button)
{
    QTest::mousePress(&windowOf(widget), button, Qt::NoModifier, inWindow(widget, point));
}

void mouseMove(QWidget& widget, QPointF point)
{
    QTest::mouseMove(&windowOf(widget), inWindow(widget, point));
}

void mouseRelease(QWidget& widget, QPointF point, Qt::MouseButton button)
{
    QTest::mouseRelease(&windowOf(widget), button, Qt::NoModifier, inWindow(widget, point));
}

void mouseClick(QWidget& widget, QPointF point, Qt::MouseButton button)
{
    QTest::mouseClick(&windowOf(widget), button, Qt::NoModifier, inWindow(widget, point));
}

void mouseDoubleClick(QWidget& widget, QPointF point)
{
    QTest::mouseDClick(&windowOf(widget), Qt::LeftButton, Qt::NoModifier, inWindow(widget, point));
}

void mouseDrag(QWidget& widget, QPointF from, QPointF to, int steps)
{
    mousePress(widget, from);
    // Each move goes to the fraction i/steps of the way: steps 4 from (0,0) to (8,0) moves to x 2,
    // 4, 6 and 8, so the last move lands on `to`. With steps 0 there are no moves at all, just a
    // press and a release.
    for (int i = 1; i <= steps; ++i) {
        mouseMove(widget, from + (to - from) * (double(i) / steps));
        QApplication::processEvents();
    }
    mouseRelease(widget, to);
}

int pixelsNear(const QImage& image, const QColor& color, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The sum of the channel differences must be strictly below `tolerance`, so a
            // tolerance of 0 counts no pixel, and alpha is ignored.
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                    std::abs(c.blue() - color.blue()) < tolerance) {
                ++count;
            }
        }
    }
    return count;
}

std::filesystem::path savePicture(QWidget& widget, std::string_view name)
{
    // AREOLUX_BINARY_DIR comes from the build, so the pictures land in the build tree.
    const std::filesystem::path directory = std::filesystem::path(AREOLUX_BINARY_DIR) / "tests" / "view";
    std::filesystem::create_directories(directory);
    const std::filesystem::path file = directory / (std::string(name) + ".png");
    // Handles pending paint events first, so the grab shows the latest state.
    QApplication::processEvents();
    // Grabs the top-level window rather than `widget` alone; the path is returned whether or not
    // the save worked.
    widget.window()->grab().save(QString::fromStdString(file.string()), "PNG");
    return file;
}

}  // namespace viewtest
