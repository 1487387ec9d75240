// The small shared components in real windows: the scroll view that reports its offset, the
// activity indicator, the two button styles and the random colour.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/symbol_image.h"
#include "ui/accent_color_button_style.h"
#include "ui/activity_indicator_view.h"
#include "ui/custom_menu_button_style.h"
#include "ui/custom_scroll_view.h"
#include "ui/shared_colors.h"
#include "view_test_support.h"

namespace ui {
namespace {

// Exercises the shared UI components in shown windows. tallContent and wheel build scroll content
// and feed synthetic wheel events straight to a widget. Each test shows its widget, waits until
// the window is exposed, then checks reported offsets, visibility, grabbed pixels or clicks.
// Events go through sendEvent and scroll bars are set directly, so effects are checked without
// running the event loop, except where the test waits for the indicator to spin. The accent style
// test changes the global theme and sets it back to light at its end.
QWidget* tallContent(int height)
{
    auto* content = new QLabel(QStringLiteral("Mars"));
    content->setMinimumHeight(height);
    return content;
}

void wheel(QWidget& target, QPoint pixels, QPoint angle)
{
    const QPointF at = QPointF(target.rect().center());
    QWheelEvent event(at, target.mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&target, &event);
}

TEST(CustomScrollView, ReportsTheContentsOffsetInItsCoordinateSpace)
{
    std::vector<QPointF> reports;
    CustomScrollView view(Qt::Vertical, false, [&](QPointF p) { reports.push_back(p); }, tallContent(2000));
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_FALSE(view.verticalScrollBar()->isVisible()) << "no indicators";
    EXPECT_EQ(view.viewport()->objectName(), QString::fromLatin1(scrollViewCoordinateSpace));

    // A touchpad scrolling down by 40 points.
    wheel(*view.viewport(), QPoint(0, -40), QPoint(0, -40));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), QPointF(0, -40));

    // A wheel notch scrolls by lines; the report follows the content exactly.
    wheel(*view.viewport(), QPoint(), QPoint(0, -120));
    const int scrolled = view.verticalScrollBar()->value();
    EXPECT_GT(scrolled, 40);
    EXPECT_EQ(reports.back(), QPointF(0, -scrolled));

    // Back to the top; an unchanged value is not reported again.
    view.verticalScrollBar()->setValue(0);
    EXPECT_EQ(reports.back(), QPointF(0, 0));
    const std::size_t count = reports.size();
    // Setting the same value emits no change, so no report is added.
    view.verticalScrollBar()->setValue(0);
    EXPECT_EQ(reports.size(), count);
}

TEST(CustomScrollView, TheFirstPublishedOffsetWinsOverInnerScrollViews)
{
    EXPECT_EQ(ScrollOffsetPreferenceKey::defaultValue(), QPointF(0, 0));
    EXPECT_EQ(ScrollOffsetPreferenceKey::combine({}), QPointF(0, 0));
    // combine keeps the first offset: from (0, −3), (0, −9), (1, 1) it returns (0, −3), and an
    // empty list gives the default.
    EXPECT_EQ(ScrollOffsetPreferenceKey::combine({QPointF(0, -3), QPointF(0, -9), QPointF(1, 1)}), QPointF(0, -3));

    // An inner scroll view scrolled far down does not change what the outer one reports.
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    auto* inner = new CustomScrollView(Qt::Vertical, true, [](QPointF) {}, tallContent(3000));
    inner->setFixedHeight(150);
    layout->addWidget(inner);
    layout->addWidget(tallContent(2000));
    std::vector<QPointF> outerReports;
    CustomScrollView outer(Qt::Vertical, false, [&](QPointF p) { outerReports.push_back(p); }, column);
    outer.resize(300, 300);
    outer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outer));
    inner->verticalScrollBar()->setValue(500);
    EXPECT_EQ(inner->reportedOffset(), QPointF(0, -500));
    outer.verticalScrollBar()->setValue(25);
    ASSERT_FALSE(outerReports.empty());
    EXPECT_EQ(outerReports.back(), QPointF(0, -25));
    // The column's origin in the named space moves only with the outer view's 25, not with the
    // inner view's 500.
    EXPECT_EQ(originInCoordinateSpace(*column, scrollViewCoordinateSpace), QPointF(0, -25));
}

TEST(ActivityIndicatorView, ShowsA120PointIndicatorWhilePresented)
{
    platform::ui::ObservableValue<bool> presented(false);
    QWidget window;
    window.resize(300, 300);
    window.setStyleSheet(QStringLiteral("background: black"));
    ActivityIndicatorView indicator(presented.binding(), &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(indicator.isVisible());

    // set shows the indicator at once through the binding, without waiting on the event loop.
    presented.set(true);
    EXPECT_TRUE(indicator.isVisible());
    EXPECT_EQ(indicator.size(), QSize(120, 120));
    const int phase = indicator.phase();
    EXPECT_TRUE(viewtest::waitUntil([&] { return indicator.phase() != phase; }, 2000)) << "it spins";
    const QImage picture = indicator.grab().toImage();
    // This samples eight pixels above the centre of the 120 × 120 picture, on the black window;
    // red or lightness above 60 counts as a white spoke.
    const QColor centreRing = picture.pixelColor(60, 60 - 8);
    EXPECT_GT(qMax(centreRing.red(), centreRing.lightness()), 60) << "white spokes around the centre";

    presented.set(false);
    EXPECT_FALSE(indicator.isVisible());
}

TEST(AccentColorButtonStyle, DrawsInTheAccentColourAndTakesClicksOnItsWholeRectangle)
{
    for (const viewtest::Theme theme : {viewtest::Theme::light, viewtest::Theme::dark}) {
        // The theme is global, so each pass builds its widgets after applying it.
        viewtest::applyTheme(theme);
        QWidget window;
        QToolButton button(&window);
        button.setIcon(platform::ui::Symbol("plus.magnifyingglass").icon());
        button.setIconSize(QSize(40, 40));
        AccentColorButtonStyle::apply(button);
        button.resize(80, 80);
        int clicks = 0;
        QObject::connect(&button, &QToolButton::clicked, [&] { ++clicks; });
        window.resize(100, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        const QImage picture = button.grab().toImage();
        const QColor accent = sharedColor(SharedColor::accent, button.palette());
        // Counts the pixels within 20 of the accent colour; more than 100 shows that the style
        // painted in it.
        const int accentPixels = viewtest::pixelsNear(picture, accent, 20);
        EXPECT_GT(accentPixels, 100) << viewtest::themeName(theme);
        EXPECT_EQ(AccentColorButtonStyle::labelColor(button.palette(), QStyle::State_Enabled).rgb(), accent.rgb());

        // The corners hold no ink of the symbol, yet they are the button.
        viewtest::mouseClick(button, QPointF(2, 2));
        viewtest::mouseClick(button, QPointF(77, 77));
        EXPECT_EQ(clicks, 2) << viewtest::themeName(theme);
    }
    // Restores the light theme for the tests that follow.
    viewtest::applyTheme(viewtest::Theme::light);
}

TEST(CustomMenuButtonStyle, InsetsTheLabelByTenPointsInTheLabelColour)
{
    QPushButton button(QStringLiteral("Gale"));
    CustomMenuButtonStyle::apply(button);
    const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, QStringLiteral("Gale"));
    // sizeHint must leave labelInset on both sides of the text, horizontally and vertically.
    EXPECT_GE(button.sizeHint().width(), text.width() + 2 * CustomMenuButtonStyle::labelInset);
    EXPECT_GE(button.sizeHint().height(), text.height() + 2 * CustomMenuButtonStyle::labelInset);
    button.resize(200, 45);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    const QImage picture = button.grab().toImage();
    const QColor label = sharedColor(SharedColor::label, button.palette());
    bool foundLabel = false;
    // Scans inside the inset band, up to x = 60, for a pixel whose red and green differences from
    // the label colour sum to under 40; blue is not compared.
    for (int y = CustomMenuButtonStyle::labelInset; y < 45 - CustomMenuButtonStyle::labelInset && !foundLabel; ++y) {
        for (int x = CustomMenuButtonStyle::labelInset; x < 60; ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - label.red()) + std::abs(c.green() - label.green()) < 40) foundLabel = true;
        }
    }
    EXPECT_TRUE(foundLabel) << "the text starts 10 points in, in the label colour";
    const QPainterPath shape = CustomMenuButtonStyle::shape(QRectF(0, 0, 200, 45));
    // (0.5, 0.5) lies in the cut-off corner, while (10, 22) is 10 in from the left edge at
    // mid-height.
    EXPECT_FALSE(shape.contains(QPointF(0.5, 0.5))) << "corners rounded with radius 10";
    EXPECT_TRUE(shape.contains(QPointF(10, 22)));
}

TEST(SharedColors, RandomColoursAreOpaqueDrawnAfreshAndFollowNoTheme)
{
    const QColor first = randomColor();
    bool differs = false;
    // Over twenty draws, each colour must be opaque with components in [0, 1], and at least one
    // must differ from the first.
    for (int i = 0; i < 20; ++i) {
        const QColor c = randomColor();
        EXPECT_EQ(c.alphaF(), 1.0f);
        EXPECT_TRUE(c.redF() >= 0 && c.redF() <= 1 && c.greenF() >= 0 && c.greenF() <= 1 && c.blueF() >= 0 &&
                    c.blueF() <= 1);
        differs = differs || c != first;
    }
    EXPECT_TRUE(differs);
    // The named colours follow the theme.
    EXPECT_NE(sharedColor(SharedColor::secondarySystemBackground, viewtest::palette(viewtest::Theme::light)),
              sharedColor(SharedColor::secondarySystemBackground, viewtest::palette(viewtest::Theme::dark)));
    EXPECT_TRUE(isDarkPalette(viewtest::palette(viewtest::Theme::dark)));
    EXPECT_FALSE(isDarkPalette(viewtest::palette(viewtest::Theme::light)));
}

}  // namespace
}  // namespace ui
