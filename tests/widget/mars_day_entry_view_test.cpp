// The entry view rendered offscreen: colours at known pixels, texts, pictures, families.

#include "fake_clock.h"
#include "offscreen_application.h"
#include "platform/widgetkit/system_palette.h"
#include "widget/entry_style.h"
#include "widget/mars_day.h"
#include "widget/mars_day_entry_view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace widget {
namespace {

using platform::widgetkit::ColorScheme;
using platform::widgetkit::ViewEnvironment;
using platform::widgetkit::WidgetFamily;

// Registering at static-initialisation time guarantees the QApplication exists before any test
// runs; gtest takes ownership of the environment, and the pointer is kept only to force the call.
const auto* const kApplication = ::testing::AddGlobalTestEnvironment(new widget_test::OffscreenApplication);

// The families with a full layout; systemExtraLarge is tested on its own because it shows only
// fallback text.
constexpr WidgetFamily kFamilies[] = {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge};

std::shared_ptr<const WidgetImages> images() {
    // The pictures are loaded once and shared by every render in the program.
    static const auto shared = std::make_shared<const WidgetImages>(AREOLUX_TEST_RESOURCE_DIR);
    return shared;
}

// Renders through the same content path the widget uses, at a device-pixel scale where 2 means
// twice as many pixels per logical point.
QImage render(const SimpleEntry& entry, WidgetFamily family, ColorScheme scheme = ColorScheme::light, double scale = 1) {
    const MarsDay marsDay(images(), nullptr);
    return platform::widgetkit::renderWidget(*marsDay.content(entry), {family, scheme}, scale);
}

// Converts logical coordinates to device pixels and truncates: at scale 2, logical (8, 50) reads
// pixel (16, 100).
QColor pixel(const QImage& image, QPointF logical) {
    const double scale = image.devicePixelRatio();
    return image.pixelColor(static_cast<int>(logical.x() * scale), static_cast<int>(logical.y() * scale));
}

// Manhattan distance over RGB, from 0 to 765; alpha is ignored.
int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The closest any pixel of `rect` comes to `color`: glyph interiors are drawn in exactly the
// text colour, so a text in that colour gives (nearly) zero.
int closestTo(const QImage& image, const QRectF& rect, const QColor& color) {
    // 1000 is above the largest possible distance of 765, so an empty rectangle returns 1000 and
    // fails any threshold instead of passing by accident.
    int best = 1000;
    const double s = image.devicePixelRatio();
    for (int y = static_cast<int>(rect.top() * s); y < static_cast<int>(rect.bottom() * s); ++y) {
        for (int x = static_cast<int>(rect.left() * s); x < static_cast<int>(rect.right() * s); ++x) {
            best = std::min(best, distance(image.pixelColor(x, y), color));
        }
    }
    return best;
}

// Computes the layout for the family's logical size on its own, so tests know where the renderer
// put each element and can sample there.
MarsDayLayout layoutOf(const SimpleEntry& entry, WidgetFamily family) {
    const QRectF bounds(QPointF(0, 0), platform::widgetkit::familySize(family));
    return MarsDayEntryView(entry, images()).layout(bounds, family);
}

TEST(MarsDayEntryView, BackgroundAndTextColoursOfEveryChoiceInEveryFamily) {
    // Raw values 0 to 7 all map to a colour, so the dereference cannot hit an empty result here.
    for (int raw = 0; raw <= 7; ++raw) {
        const auto bg = *backgroundColorFromRawValue(raw);
        for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
            const EntryColors expected = entryColors(bg, scheme);
            for (const auto family : kFamilies) {
                SCOPED_TRACE(testing::Message() << "bgColor " << raw << " family " << static_cast<int>(family)
                                                << " dark " << (scheme == ColorScheme::dark));
                const SimpleEntry entry{widget_test::kNewYear2024, bg, Rover::curiosity};
                const QImage image = render(entry, family, scheme);
                const MarsDayLayout l = layoutOf(entry, family);
                // In the left padding, halfway down: nothing but the background.
                EXPECT_LE(distance(pixel(image, {8, l.background.height() / 2}), expected.background), 3);
                // Large text has solid glyph interiors, so a small tolerance is enough.
                EXPECT_LE(closestTo(image, l.solText, expected.text), 6);
                EXPECT_LE(closestTo(image, l.timeText, expected.text), 6);
                EXPECT_LE(closestTo(image, l.nameText, expected.text), 30);  // 12 px caption: thin strokes
                // Some families have no sol caption, and its empty rectangle is skipped rather
                // than sampled.
                if (!l.solCaption.isEmpty()) {
                    EXPECT_LE(closestTo(image, l.solCaption, expected.text), 30);
                }
            }
        }
    }
}

TEST(MarsDayEntryView, ColourTableMatchesTheNamedColours) {
    using platform::widgetkit::StandardColor;
    // These comparisons are exact QColor equality, so the table must produce these component
    // values precisely.
    const QColor darkGray = QColor::fromRgbF(0.11f, 0.11f, 0.11f);
    EXPECT_EQ(entryColors(BackgroundColor::white, ColorScheme::light).text, darkGray);
    EXPECT_EQ(entryColors(BackgroundColor::white, ColorScheme::light).background, QColor(Qt::white));
    EXPECT_EQ(entryColors(BackgroundColor::darkGray, ColorScheme::dark).background, darkGray);
    EXPECT_EQ(entryColors(BackgroundColor::red, ColorScheme::light).background,
              platform::widgetkit::standardColor(StandardColor::red, ColorScheme::light));
    // Both of these choices follow the colour scheme: white on black in the dark and black on
    // white in the light.
    for (const auto bg : {BackgroundColor::unspecified, BackgroundColor::background}) {
        EXPECT_EQ(entryColors(bg, ColorScheme::light).background, QColor(Qt::white));
        EXPECT_EQ(entryColors(bg, ColorScheme::light).text, QColor(Qt::black));
        EXPECT_EQ(entryColors(bg, ColorScheme::dark).background, QColor(Qt::black));
        EXPECT_EQ(entryColors(bg, ColorScheme::dark).text, QColor(Qt::white));
    }
}

TEST(MarsDayEntryView, UnspecifiedRoverDrawsPerseverance) {
    const SimpleEntry unspecified{widget_test::kNewYear2024, BackgroundColor::unspecified, Rover::unspecified};
    SimpleEntry perseverance = unspecified;
    perseverance.rover = Rover::perseverance;
    SimpleEntry curiosity = unspecified;
    curiosity.rover = Rover::curiosity;
    // An empty environment gives the plain-text form; an unspecified rover prints the same name
    // and sol as the explicit Perseverance value.
    EXPECT_EQ(MarsDayEntryView(unspecified, images()).text({}), "PERSEVERANCE Sol 1018 19:23");
    EXPECT_EQ(MarsDayEntryView(curiosity, images()).text({}), "CURIOSITY Sol 4053 23:23");
    for (const auto family : kFamilies) {
        SCOPED_TRACE(static_cast<int>(family));
        // QImage equality compares pixels, so the unspecified rover must draw exactly what
        // Perseverance draws.
        EXPECT_EQ(render(unspecified, family), render(perseverance, family));
        EXPECT_NE(render(unspecified, family), render(curiosity, family));
    }
}

TEST(MarsDayEntryView, OtherFamiliesShowOnlyTheFutureText) {
    const SimpleEntry entry{widget_test::kNewYear2024, BackgroundColor::red, Rover::curiosity};
    const MarsDayEntryView view(entry, images());
    const ViewEnvironment environment{WidgetFamily::systemExtraLarge, ColorScheme::dark};
    EXPECT_EQ(view.text(environment), "Some other WidgetFamily in the future.");

    const QImage image = render(entry, WidgetFamily::systemExtraLarge, ColorScheme::dark);
    const MarsDayLayout l = layoutOf(entry, WidgetFamily::systemExtraLarge);
    // This family lays out none of the regular elements, only otherText.
    EXPECT_TRUE(l.background.isEmpty() && l.solText.isEmpty() && l.picture.isEmpty());
    EXPECT_LE(closestTo(image, l.otherText, Qt::white), 6);  // primary text colour in the dark
    // No red background: the container's black gradient shows.
    const QColor corner = pixel(image, {30, l.otherText.center().y()});
    EXPECT_LT(corner.red(), 60);
    // Low red that equals blue means a neutral dark grey, not the red of the configured
    // background.
    EXPECT_EQ(corner.red(), corner.blue());
}

TEST(MarsDayEntryView, SmallMarsKeepsItsShadowOnWhite) {
    const SimpleEntry entry{widget_test::kNewYear2024, BackgroundColor::white, Rover::opportunity};
    // Rendered at scale 2 so the thin shadow band next to the picture covers whole pixels.
    const QImage image = render(entry, WidgetFamily::systemSmall, ColorScheme::light, 2);
    const MarsDayLayout l = layoutOf(entry, WidgetFamily::systemSmall);
    EXPECT_EQ(l.picture.size(), QSizeF(40, 40));
    // Two logical points left of the picture lies in the shadow, not in the picture itself.
    const QColor nearShadow = pixel(image, {l.picture.left() - 2, l.picture.center().y()});
    EXPECT_LT(nearShadow.red(), 245);
    EXPECT_EQ(nearShadow.red(), nearShadow.green());  // grey: black at low opacity over white
    const QColor inside = pixel(image, l.picture.center());
    EXPECT_GT(inside.red(), inside.blue() + 40);  // the red planet
}

TEST(MarsDayEntryView, MediumPictureIsACircleWithAnOutlineInTheTextColour) {
    const SimpleEntry entry{widget_test::kNewYear2024, BackgroundColor::blue, Rover::curiosity};
    const QImage image = render(entry, WidgetFamily::systemMedium, ColorScheme::light, 2);
    const MarsDayLayout l = layoutOf(entry, WidgetFamily::systemMedium);
    // The circle's diameter is the shorter side of the picture frame.
    const double d = std::min(l.picture.width(), l.picture.height());
    const QPointF centre = l.picture.center();
    const QColor blue = entryColors(BackgroundColor::blue, ColorScheme::light).background;
    // The frame's corner lies outside the circle: background.
    EXPECT_LE(distance(pixel(image, {centre.x() - d / 2 + 2, centre.y() - d / 2 + 2}), blue), 3);
    // The outline on the circle's left edge is white.
    EXPECT_LE(closestTo(image, QRectF(centre.x() - d / 2 - 0.5, centre.y() - 1, 1, 2), Qt::white), 40);
    // Its centre is picture, not background.
    EXPECT_GT(distance(pixel(image, centre), blue), 60);
}

TEST(MarsDayEntryView, LargePictureHasRoundedCorners) {
    const SimpleEntry entry{widget_test::kNewYear2024, BackgroundColor::green, Rover::perseverance};
    const QImage image = render(entry, WidgetFamily::systemLarge);
    const MarsDayLayout l = layoutOf(entry, WidgetFamily::systemLarge);
    const QColor green = entryColors(BackgroundColor::green, ColorScheme::light).background;
    EXPECT_GT(l.picture.height(), 150);
    // The picture spans the family's width less 32 logical points.
    EXPECT_DOUBLE_EQ(l.picture.width(), 364 - 32);
    // Just inside the frame's corner is cut away by the rounding and shows background, while 15
    // points in is already picture.
    EXPECT_LE(distance(pixel(image, l.picture.topLeft() + QPointF(1, 1)), green), 3);
    EXPECT_GT(distance(pixel(image, l.picture.topLeft() + QPointF(15, 15)), green), 60);
}

TEST(MarsDayEntryView, RendersSharplyAtAnyScale) {
    const SimpleEntry entry{widget_test::kNewYear2024, BackgroundColor::orange, Rover::opportunity};
    for (const double scale : {1.0, 1.5, 2.0, 3.0}) {
        for (const auto family : kFamilies) {
            const QImage image = render(entry, family, ColorScheme::light, scale);
            const QSizeF expected = platform::widgetkit::familySize(family) * scale;
            // Each render is the family size times the scale, rounded by toSize().
            EXPECT_EQ(image.size(), expected.toSize());
        }
    }
    // At 2x the pictures are rasterised at 2x, not scaled up: finer detail than at 1x.
    const auto edges = [](const QImage& image) {
        long long sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 1; x < image.width(); ++x) sum += distance(image.pixelColor(x, y), image.pixelColor(x - 1, y));
        }
        return static_cast<double>(sum) / (image.width() * image.height());
    };
    const QImage one = render(entry, WidgetFamily::systemLarge, ColorScheme::light, 1);
    const QImage two = render(entry, WidgetFamily::systemLarge, ColorScheme::light, 2);
    const QImage upscaled = one.scaled(two.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Requires at least 10% more edge detail than the smoothly upscaled 1x render, which would not
    // hold if the 2x image were only an enlarged 1x one.
    EXPECT_GT(edges(two), edges(upscaled) * 1.1);
}

TEST(MarsDayEntryView, MissingPicturesDrawAPlaceholderInstead) {
    // Every picture lookup fails, and each family must still render instead of returning a null
    // image.
    const MarsDay marsDay(std::make_shared<WidgetImages>("/nonexistent"), nullptr);
    const SimpleEntry entry{widget_test::kNewYear2024, BackgroundColor::red, Rover::curiosity};
    for (const auto family : kFamilies) {
        const QImage image = platform::widgetkit::renderWidget(*marsDay.content(entry), {family, ColorScheme::light});
        EXPECT_FALSE(image.isNull());
    }
}

TEST(MarsDayEntryView, LayoutDoesNotDependOnTheInstant) {
    for (const auto family : kFamilies) {
        const auto a = layoutOf({widget_test::kNewYear2024, BackgroundColor::red, Rover::curiosity}, family);
        // 400 days later the digits differ, yet the rectangles must not move, so changing text
        // width cannot shift the layout.
        const auto b = layoutOf({widget_test::kNewYear2024 + 86400 * 400, BackgroundColor::red, Rover::curiosity}, family);
        EXPECT_EQ(a.solText, b.solText);
        EXPECT_EQ(a.timeText, b.timeText);
        EXPECT_EQ(a.picture, b.picture);
    }
}

}  // namespace
}  // namespace widget
