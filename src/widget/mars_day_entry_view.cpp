/*
 * Lays out and paints one widget entry for the small, medium and large families, and a single
 * centred line of text for any other family. draw() first asks layout() for rectangles. layout()
 * sizes them from fixed widest-case strings, so they do not shift as the sol and time change.
 * draw() then fills those rectangles with the entry's real labels from textsOf(), colours from
 * entryColors() and pictures rasterised by the shared WidgetImages. text() builds a one-line
 * string from the same labels. draw() saves the painter on entry and restores it on both of its
 * return paths, so the caller's painter state is left as it was.
 */
#include "widget/mars_day_entry_view.h"

#include "platform/widgetkit/shapes.h"
#include "platform/widgetkit/system_palette.h"
#include "widget/entry_style.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace widget {

using platform::widgetkit::ColorScheme;
using platform::widgetkit::ViewEnvironment;
using platform::widgetkit::WidgetFamily;

namespace {

// These are logical pixels; they are converted to device pixels only when a picture is rasterised,
// through deviceScale().
constexpr double kMarsSize = 40;          // the small layout's picture, logical pixels
constexpr double kShadowRadius = 7;       // its shadow's blur radius
constexpr double kShadowOpacity = 0.33;
constexpr double kLargeCornerRadius = 15; // the large layout's picture
constexpr double kLargeSpacer = 10;       // each flexible spacer around the large picture
constexpr double kSolCaptionGap = 1;      // padding under the medium "SOL"

// The family list gives fallbacks in order, and a missing weight means regular.
QFont systemFont(int pixelSize, std::optional<QFont::Weight> weight) {
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")});
    font.setPixelSize(pixelSize);
    font.setWeight(weight.value_or(QFont::Normal));
    font.setHintingPreference(QFont::PreferNoHinting);  // same shapes at every scale
    return font;
}

// Both measure with fractional metrics, so layout positions are not rounded to whole pixels.
double textWidth(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }
double textHeight(const QFont& font) { return QFontMetricsF(font).height(); }

// A text's rectangle of its natural size, centred horizontally in [left, right].
QRectF centred(const QFont& font, const QString& text, double left, double right, double top) {
    // Example: w = 48 in [56, 154] gives x = 56 + (98 − 48) / 2 = 81. A text wider than the span
    // gets a left edge before `left`.
    const double w = textWidth(font, text);
    return {left + (right - left - w) / 2, top, w, textHeight(font)};
}

// Device pixels per logical pixel where the painter draws.
double deviceScale(const QPainter& painter) {
    // This is the length of the transformed x axis, so a 2× device pixel ratio gives 2 and a
    // rotation leaves it unchanged. The floor of 1e-3 keeps a degenerate transform from yielding a
    // zero scale.
    const auto& t = painter.deviceTransform();
    return std::max(1e-3, std::hypot(t.m11(), t.m12()));
}

// A text whose every sol and time comes from the label of the entry's rover.
struct Texts {
    QString sol, time, name;
};

// The sol and time come from selectLabel at the entry's own date, so each timeline entry shows its
// own minute. The name is copied using its explicit length.
Texts textsOf(const SimpleEntry& entry) {
    const auto label = selectLabel(entry.rover, entry.date);
    const auto presentation = roverPresentation(entry.rover);
    return {QString::fromStdString(label.sol), QString::fromStdString(label.time),
            QString::fromLatin1(presentation.nameText.data(), static_cast<int>(presentation.nameText.size()))};
}

// TextDontClip lets glyphs that overhang the measured rectangle still be drawn.
void drawText(QPainter& painter, const QRectF& rect, const QFont& font, const QString& text, Qt::Alignment align) {
    painter.setFont(font);
    painter.drawText(rect, align | Qt::TextDontClip, text);
}

// The shadow of a disc of radius r blurred by `radius`: a radial fall-off around its edge.
void drawDiscShadow(QPainter& painter, const QRectF& disc, double radius, double opacity) {
    // The gradient stops are fractions of outer. For the small picture, r = 20 and radius = 7, so
    // outer = 27 and the stops fall at 0, 13/27, 20/27, 23.5/27 and 1. The shadow is full inside,
    // half at the disc edge and gone 7 px outside it.
    const double r = disc.width() / 2;
    const double outer = r + radius;
    QRadialGradient gradient(disc.center(), outer);
    QColor black = Qt::black;
    const auto at = [&](double distance, double alpha) {
        black.setAlphaF(static_cast<float>(alpha * opacity));
        gradient.setColorAt(std::clamp(distance / outer, 0.0, 1.0), black);
    };
    at(0, 1);
    // The clamp covers discs smaller than the blur, where r − radius is negative.
    at(r - radius, 1);
    at(r, 0.5);
    at(r + radius * 0.5, 0.12);
    at(outer, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    // The whole disc area is filled; the picture painted over it afterwards hides the dark centre.
    painter.drawEllipse(disc.center(), outer, outer);
}

void drawPicture(QPainter& painter, const WidgetImages& images, std::string_view name, const QRectF& frame,
                 const QPainterPath& clip, const QColor& missing) {
    // The clip is intersected with any clip already set. The save/restore pair removes it again,
    // so text drawn later is not clipped.
    painter.save();
    painter.setClipPath(clip, Qt::IntersectClip);
    const QImage image = images.image(name, frame.size(), deviceScale(painter));
    // A null image means the picture is missing or the frame has no pixels. In that case the clip
    // shape is filled with the translucent colour instead.
    if (image.isNull()) {
        painter.fillPath(clip, missing);
    } else {
        painter.drawImage(frame, image);
    }
    painter.restore();
}

}  // namespace

// draw() dereferences images_ for every supported family, so it must not be null.
MarsDayEntryView::MarsDayEntryView(SimpleEntry entry, std::shared_ptr<const WidgetImages> images)
    : entry_(entry), images_(std::move(images)) {}

QFont MarsDayEntryView::solFont() { return systemFont(32, QFont::Medium); }
QFont MarsDayEntryView::timeFont() { return systemFont(17, QFont::Normal); }
QFont MarsDayEntryView::nameFont() { return systemFont(12, std::nullopt); }
QFont MarsDayEntryView::captionFont(QFont::Weight weight) { return systemFont(12, weight); }
QFont MarsDayEntryView::bodyFont() { return systemFont(17, std::nullopt); }

// Every rectangle starts from c, which is the bounds inset by kPadding on each side. For example,
// 170 × 170 bounds give a 138 × 138 content area starting at (16, 16).
MarsDayLayout MarsDayEntryView::layout(const QRectF& bounds, WidgetFamily family) const {
    MarsDayLayout l;
    const QString name = QString::fromLatin1(roverPresentation(entry_.rover).nameText.data());
    // Widest sol and time the labels produce, so the layout does not move minute by minute.
    const QString sol = QStringLiteral("0000");
    const QString time = QStringLiteral("00:00");
    const QString caption = QStringLiteral("SOL");
    const QFont solF = solFont(), timeF = timeFont(), nameF = nameFont();
    const double solH = textHeight(solF), timeH = textHeight(timeF), nameH = textHeight(nameF);

    // Unsupported families get only otherText. draw() tests whether otherText is non-empty to
    // choose its text-only path.
    if (family != WidgetFamily::systemSmall && family != WidgetFamily::systemMedium &&
        family != WidgetFamily::systemLarge) {
        const QString other = QString::fromLatin1(kOtherFamilyText);
        const QFont body = bodyFont();
        // The width is capped to the bounds, so in a narrow widget the rectangle stays centred
        // inside it.
        const double w = std::min(textWidth(body, other), bounds.width());
        l.otherText = QRectF(bounds.center().x() - w / 2, bounds.center().y() - textHeight(body) / 2, w, textHeight(body));
        return l;
    }

    l.background = bounds;
    const QRectF c = bounds.adjusted(kPadding, kPadding, -kPadding, -kPadding);

    switch (family) {
    case WidgetFamily::systemSmall: {
        // The picture and the time share a row as tall as the taller of the two, and each is
        // centred vertically in it. The time is centred between the picture's right edge and the
        // content's right edge.
        const double rowH = std::max(kMarsSize, timeH);
        l.picture = QRectF(c.left(), c.top() + (rowH - kMarsSize) / 2, kMarsSize, kMarsSize);
        l.timeText = centred(timeF, time, l.picture.right(), c.right(), c.top() + (rowH - timeH) / 2);
        // The sol sits kSpacing below that row and the name is pinned to the content bottom, so
        // any spare height falls between them.
        l.solText = centred(solF, sol, c.left(), c.right(), c.top() + rowH + kSpacing);
        l.nameText = centred(nameF, name, c.left(), c.right(), c.bottom() - nameH);
        break;
    }
    case WidgetFamily::systemMedium: {
        // Two equal columns are separated by kSpacing. A 332-wide content area gives columnW =
        // 162, with the left column at c.left and the right column at c.left + 170.
        const double columnW = (c.width() - kSpacing) / 2;
        const double left = c.left(), right = c.left() + columnW + kSpacing;
        const QFont captionF = captionFont(QFont::Light);
        l.solCaption = QRectF(left, c.top(), textWidth(captionF, caption), textHeight(captionF));
        // The sol is stacked under the caption with a gap of kSolCaptionGap + kSpacing, while the
        // time hangs from the bottom, so the left column stretches with the height.
        l.solText = QRectF(left, l.solCaption.bottom() + kSolCaptionGap + kSpacing, textWidth(solF, sol), solH);
        l.timeText = QRectF(left, c.bottom() - timeH, textWidth(timeF, time), timeH);
        l.nameText = centred(nameF, name, right, c.right(), c.bottom() - nameH);
        // The frame fills the right column from the top down to kSpacing above the name, and it
        // need not be square. draw() copes with that by using the inscribed circle.
        l.picture = QRectF(right, c.top(), columnW, l.nameText.top() - kSpacing - c.top());
        break;
    }
    default: {  // systemLarge
        const QFont captionF = captionFont(QFont::Normal);
        const double capW = textWidth(captionF, caption), capH = textHeight(captionF);
        const double solW = textWidth(solF, sol), timeW = textWidth(timeF, time);
        // The caption, sol and time form one row that is centred horizontally as a whole, with
        // each part centred vertically in the tallest of the three.
        const double rowH = std::max({capH, solH, timeH});
        const double rowW = capW + kSpacing + solW + kSpacing + timeW;
        const double rowTop = c.top() + kLargeSpacer;
        double x = c.center().x() - rowW / 2;
        l.solCaption = QRectF(x, rowTop + (rowH - capH) / 2, capW, capH);
        x += capW + kSpacing;
        l.solText = QRectF(x, rowTop + (rowH - solH) / 2, solW, solH);
        x += solW + kSpacing;
        l.timeText = QRectF(x, rowTop + (rowH - timeH) / 2, timeW, timeH);
        // The name row carries its own default padding.
        l.nameText = centred(nameF, name, c.left(), c.right(), c.bottom() - kPadding - nameH);
        const double pictureTop = rowTop + rowH + kLargeSpacer;
        const double pictureBottom = l.nameText.top() - kPadding - kLargeSpacer;
        // The picture takes what remains between the row and the name, with kLargeSpacer on each
        // side plus the name's extra kPadding. On short bounds its height is clamped to zero
        // rather than going negative.
        l.picture = QRectF(c.left(), pictureTop, c.width(), std::max(0.0, pictureBottom - pictureTop));
        break;
    }
    }
    return l;
}

void MarsDayEntryView::draw(QPainter& painter, const QRectF& bounds, const ViewEnvironment& environment) const {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const MarsDayLayout l = layout(bounds, environment.family);

    // Only unsupported families leave otherText non-empty. This branch restores the painter itself
    // before its early return.
    if (!l.otherText.isEmpty()) {
        painter.setPen(platform::widgetkit::semanticColor(platform::widgetkit::SemanticColor::label,
                                                          environment.colorScheme));
        drawText(painter, l.otherText, bodyFont(), QString::fromLatin1(kOtherFamilyText), Qt::AlignCenter);
        painter.restore();
        return;
    }

    // The colours follow the configured background and the current light or dark scheme.
    const EntryColors colors = entryColors(entry_.bgColor, environment.colorScheme);
    const Texts texts = textsOf(entry_);
    const QString imageName = QString::fromLatin1(roverPresentation(entry_.rover).imageName.data());
    QColor missing = colors.text;
    missing.setAlphaF(0.25f);  // stands in for a picture that failed to load
    painter.fillRect(l.background, colors.background);
    painter.setPen(colors.text);

    switch (environment.family) {
    case WidgetFamily::systemSmall: {
        // The shadow is drawn first so that the picture covers its centre. The small family always
        // uses "mars_small", whatever the rover.
        drawDiscShadow(painter, l.picture, kShadowRadius, kShadowOpacity);
        drawPicture(painter, *images_, "mars_small", l.picture, platform::widgetkit::inscribedCircle(l.picture), missing);
        // drawDiscShadow left the pen at NoPen, so without this line the text would not be drawn
        // visibly.
        painter.setPen(colors.text);
        drawText(painter, l.timeText, timeFont(), texts.time, Qt::AlignCenter);
        drawText(painter, l.solText, solFont(), texts.sol, Qt::AlignCenter);
        drawText(painter, l.nameText, nameFont(), texts.name, Qt::AlignCenter);
        break;
    }
    case WidgetFamily::systemMedium: {
        const QPainterPath circle = platform::widgetkit::inscribedCircle(l.picture);
        // Fill the circle's square rather than the stretched frame: the picture keeps its shape.
        drawPicture(painter, *images_, imageName.toStdString(), circle.boundingRect(), circle, missing);
        // The outline is 1 pixel wide and traces the same circle. NoBrush makes drawPath only
        // stroke it, not fill over the picture.
        painter.setPen(QPen(colors.text, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(circle);
        drawText(painter, l.solCaption, captionFont(QFont::Light), QStringLiteral("SOL"), Qt::AlignLeft | Qt::AlignVCenter);
        drawText(painter, l.solText, solFont(), texts.sol, Qt::AlignLeft | Qt::AlignVCenter);
        drawText(painter, l.timeText, timeFont(), texts.time, Qt::AlignLeft | Qt::AlignVCenter);
        drawText(painter, l.nameText, nameFont(), texts.name, Qt::AlignCenter);
        break;
    }
    default: {  // systemLarge
        // In the large family, the text row is drawn before the picture, which is clipped to a
        // rounded rectangle with corner radius kLargeCornerRadius.
        drawText(painter, l.solCaption, captionFont(QFont::Normal), QStringLiteral("SOL"), Qt::AlignCenter);
        drawText(painter, l.solText, solFont(), texts.sol, Qt::AlignCenter);
        drawText(painter, l.timeText, timeFont(), texts.time, Qt::AlignCenter);
        drawPicture(painter, *images_, imageName.toStdString(), l.picture,
                    platform::widgetkit::continuousRoundedRect(l.picture, kLargeCornerRadius), missing);
        drawText(painter, l.nameText, nameFont(), texts.name, Qt::AlignCenter);
        break;
    }
    }
    painter.restore();
}

QString MarsDayEntryView::text(const ViewEnvironment& environment) const {
    const auto family = environment.family;
    // This is the same family test as in layout(), so text() and draw() agree on which families
    // get the fixed text.
    if (family != WidgetFamily::systemSmall && family != WidgetFamily::systemMedium &&
        family != WidgetFamily::systemLarge) {
        return QString::fromLatin1(kOtherFamilyText);
    }
    const Texts texts = textsOf(entry_);
    return QStringLiteral("%1 Sol %2 %3").arg(texts.name, texts.sol, texts.time);
}

}  // namespace widget
