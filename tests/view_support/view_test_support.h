#pragma once
// What the window tests of the views share: light and dark desktop themes, real input through
// the window (as the window system delivers it), waiting for the event loop, and pictures of
// what the test saw, written into the build tree for review.

#include <filesystem>
#include <functional>
#include <string_view>

#include <QColor>
#include <QPalette>
#include <QPointF>

class QImage;
class QWidget;

namespace viewtest {

enum class Theme { light, dark };

// The palettes of a light and a dark desktop theme (Fusion style).
QPalette palette(Theme theme);
// Makes `theme` the application's look: the Fusion style with that palette.
void applyTheme(Theme theme);
const char* themeName(Theme theme);

// Runs the event loop until `condition` holds or `milliseconds` pass; true when it holds.
bool waitUntil(const std::function<bool()>& condition, int milliseconds = 60000);
// Runs the event loop for `milliseconds`.
void pump(int milliseconds);

// Mouse input at `point` of `widget` (its coordinates), delivered through its window.
void mousePress(QWidget& widget, QPointF point, Qt::MouseButton button = Qt::LeftButton);
void mouseMove(QWidget& widget, QPointF point);
void mouseRelease(QWidget& widget, QPointF point, Qt::MouseButton button = Qt::LeftButton);
void mouseClick(QWidget& widget, QPointF point, Qt::MouseButton button = Qt::LeftButton);
void mouseDoubleClick(QWidget& widget, QPointF point);
// A press at `from`, `steps` moves along the line, a release at `to`.
void mouseDrag(QWidget& widget, QPointF from, QPointF to, int steps);

// How many pixels of `image` are within `tolerance` of `color` (the sum of the red, green and
// blue differences).
int pixelsNear(const QImage& image, const QColor& color, int tolerance);

// The window of `widget` grabbed and saved as "<AREOLUX_BINARY_DIR>/tests/view/<name>.png";
// returns the path.
std::filesystem::path savePicture(QWidget& widget, std::string_view name);

}  // namespace viewtest
