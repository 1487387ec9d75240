/*
 * Lays out and paints one landmark row and makes the two images it draws. The thumbnail is a cache
 * picture scaled to fill a square, cropped to the middle and given the row's picture style. The
 * shadow is a black rounded square blurred by three box passes over its alpha. paint() calls
 * layout() with the same content and font, so painting and layout agree. The row keeps a reference
 * to the landmark, which must outlive it; the caller makes the images and passes them to paint().
 */
#include "app/mars_landmark_row.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "platform/ui/text_style.h"
#include "ui/shared_colors.h"

namespace ui {
namespace {

// The picture clip, its outline and the shadow all take their shape from this, so they share one
// 8-point corner radius.
QPainterPath roundedSquare(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, MarsLandmarkRow::cornerRadius, MarsLandmarkRow::cornerRadius);
    return path;
}

// A box blur of the given radius along `lines` lines of `length` values each, in place; `at`
// addresses value i of line l.
template <typename At>
void boxBlurLines(int lines, int length, int radius, At at)
{
    // Results go to this buffer and are copied back only after the whole line is done, because the
    // running sum still reads values on the left that an in-place write would already have
    // changed.
    std::vector<int> blurred(static_cast<std::size_t>(length));
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        // The running sum starts over the window centred on value 0, with positions outside the
        // line counted as zero. For example, radius 1 over [0, 90, 0] gives 0 + 90 = 90, so value
        // 0 becomes 90 / 3 = 30.
        int sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < length) ? at(l, i) : 0;
        for (int i = 0; i < length; ++i) {
            blurred[static_cast<std::size_t>(i)] = sum / window;
            const int out = i - radius;
            const int in = i + radius + 1;
            // Each step adds the value entering at i + radius + 1 and drops the one leaving at i -
            // radius, so each value costs the same work whatever the radius. In the example the
            // sum stays 90 and every value ends at 30. The zeros past the ends make the edges fade
            // toward transparent.
            sum += (in < length ? at(l, in) : 0) - (out >= 0 ? at(l, out) : 0);
        }
        for (int i = 0; i < length; ++i) at(l, i) = static_cast<uchar>(blurred[static_cast<std::size_t>(i)]);
    }
}

// One horizontal and one vertical pass of a box blur over the alpha channel (premultiplied
// black, so only alpha matters). Three such passes come close to a Gaussian.
void boxBlurAlpha(QImage& image, int radius)
{
    // A zero or negative radius leaves the image untouched.
    if (radius <= 0) return;
    // Each pixel is 4 bytes and its fourth byte is treated as alpha. The first pass runs along
    // rows (x varying) and the second down columns (y varying).
    const auto alphaAt = [&image](int x, int y) -> uchar& { return image.scanLine(y)[x * 4 + 3]; };
    boxBlurLines(image.height(), image.width(), radius, [&](int y, int x) -> uchar& { return alphaAt(x, y); });
    boxBlurLines(image.width(), image.height(), radius, [&](int x, int y) -> uchar& { return alphaAt(x, y); });
}

}  // namespace

MarsLandmarkRow::MarsLandmarkRow(const MarsLandmark& landmark, bool selected) : landmark_(landmark), selected_(selected) {}

std::optional<std::string> MarsLandmarkRow::pictureName(const MarsLandmark& landmark)
{
    const OptionalText& imageName = landmark._imageName();
    if (!imageName) return std::nullopt;
    std::string name = *imageName;
    static constexpr std::string_view suffix = ".jpg";
    // The search restarts where each erase happened, so adjacent occurrences are all removed:
    // "crater.jpg.jpg" becomes "crater".
    for (std::size_t at = name.find(suffix); at != std::string::npos; at = name.find(suffix, at)) {
        name.erase(at, suffix.size());
    }
    return name;
}

imaging::PictureStyle MarsLandmarkRow::pictureStyle() const
{
    return selected_ ? imaging::PictureStyle::simple : imaging::PictureStyle::grayscale;
}

double MarsLandmarkRow::shadowRadius() const { return selected_ ? 6 : 4; }

QFont MarsLandmarkRow::textFont(const QFont& base) const
{
    return platform::ui::font(platform::ui::TextStyle::subheadline, base, selected_);
}

QColor MarsLandmarkRow::textColor(const QPalette& palette) const
{
    return selected_ ? QColor(Qt::white) : sharedColor(SharedColor::label, palette);
}

QString MarsLandmarkRow::featureText() const { return QString::fromStdString(landmark_._feature().value_or("")); }

QString MarsLandmarkRow::namedInText() const { return QString::fromStdString(landmark_._namedIn().value_or("")); }

MarsLandmarkRow::Layout MarsLandmarkRow::layout(const QRectF& content, const QFont& base) const
{
    Layout result;
    // The stack is centred in the space above the bottom padding.
    const QRectF stack = content.adjusted(0, 0, 0, -bottomPadding);
    double x = stack.left();
    // With a picture name, the thumbnail takes the leading 50 points, centred vertically, and the
    // text starts 58 points in. Without one, the text starts at the leading edge.
    if (landmark_._imageName()) {
        result.thumbnail = QRectF(x, stack.center().y() - thumbnailSide / 2, thumbnailSide, thumbnailSide);
        x += thumbnailSide + spacing;
    }
    if (landmark_._feature()) {
        const QFontMetricsF metrics(textFont(base));
        const double lineHeight = std::ceil(metrics.height());
        const double lineGap = 2;
        // The two lines and the 2-point gap form one block centred on the stack. With a line
        // height of 17 the block is 36 high and starts 18 points above the centre.
        const double top = stack.center().y() - (2 * lineHeight + lineGap) / 2;
        // Clamped at zero so that a row narrower than the thumbnail gives empty text rectangles,
        // not negative widths.
        const double width = std::max(0.0, stack.right() - x);
        result.feature = QRectF(x, top, width, lineHeight);
        result.namedIn = QRectF(x, top + lineHeight + lineGap, width, lineHeight);
    }
    return result;
}

void MarsLandmarkRow::paint(QPainter& painter, const QRectF& content, const QPalette& palette, const QFont& base,
                            const QImage& thumbnail, const QImage& shadow) const
{
    const Layout places = layout(content, base);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    if (places.thumbnail) {
        const QRectF box = *places.thumbnail;
        if (!shadow.isNull()) {
            // The shadow is larger than the box by its blur reach. It is centred on the box using
            // its size in points, so it stays in place at any pixel ratio.
            const QSizeF size = shadow.deviceIndependentSize();
            painter.drawImage(QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2,
                                     size.width(), size.height()),
                              shadow);
        }
        const QPainterPath shape = roundedSquare(box);
        painter.save();
        painter.setClipPath(shape);
        // A null thumbnail, still being prepared, paints a filled placeholder in the same rounded
        // shape.
        if (thumbnail.isNull()) {
            painter.fillRect(box, sharedColor(SharedColor::systemGray2, palette));
        } else {
            painter.drawImage(box, thumbnail);
        }
        painter.restore();
        // The outline is centred on the edge; clipping to the square keeps its inner half along
        // the straight sides.
        painter.save();
        painter.setClipRect(box);
        painter.setPen(QPen(sharedColor(SharedColor::separator, palette), outlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
        painter.restore();
    }

    if (places.feature) {
        const QFont font = textFont(base);
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(textColor(palette));
        // Each line is elided at the right to fit the rectangle's width and is centred vertically
        // in it. An absent namedIn paints as an empty line.
        const auto line = [&](const QRectF& rect, const QString& text) {
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, rect.width()));
        };
        line(*places.feature, featureText());
        line(*places.namedIn, namedInText());
    }
    painter.restore();
}

QImage MarsLandmarkRow::shadowImage(double radius, double devicePixelRatio)
{
    const double reach = 2 * radius;  // points the blur spreads beyond the square
    const double side = thumbnailSide + 2 * reach;
    // For example, radius 6 at ratio 2 gives a reach of 12, a side of 74 points and a 148-pixel
    // image; radius 4 at ratio 1 gives 66 pixels.
    const int pixels = static_cast<int>(std::ceil(side * devicePixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.scale(devicePixelRatio, devicePixelRatio);
        painter.setPen(Qt::NoPen);
        // An opacity of 0.33 becomes alpha 84 (255 × 0.33 = 84.15, rounded).
        painter.setBrush(QColor(0, 0, 0, static_cast<int>(std::lround(255 * shadowOpacity))));
        painter.drawPath(roundedSquare(QRectF(reach, reach, thumbnailSide, thumbnailSide)));
    }
    // Three box passes of width about the Gaussian's: sigma = radius / 2 points.
    const double sigma = radius / 2 * devicePixelRatio;
    // Sigma is in device pixels, so the blur scales with the ratio. Radius 6 at ratio 2 gives box
    // radius 6, and radius 4 at ratio 1 gives 2. The floor of 1 keeps every shadow blurred.
    const int box = std::max(1, static_cast<int>(std::lround(sigma)));
    for (int pass = 0; pass < 3; ++pass) boxBlurAlpha(image, box);
    // The colour channels are zero (black), so blurring alpha alone keeps the image premultiplied.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QImage MarsLandmarkRow::thumbnailFromPicture(const QImage& picture, int sideDevicePixels, imaging::PictureStyle style)
{
    // A null picture or a non-positive side gives a null image, which paint() shows as the
    // placeholder.
    if (picture.isNull() || sideDevicePixels <= 0) return {};
    // Expanding makes the shorter side exactly the target and the longer one at least that. A 250
    // × 120 picture for 100 pixels becomes 208 × 100, and the crop then starts 54 pixels in to
    // keep the middle.
    const QImage filled =
        picture.scaled(sideDevicePixels, sideDevicePixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QImage square = filled.copy((filled.width() - sideDevicePixels) / 2, (filled.height() - sideDevicePixels) / 2,
                                      sideDevicePixels, sideDevicePixels);
    QImage styled = imaging::applyPictureStyle(square, style);
    // If styling gives a null image, the unstyled square is used, so the picture appears in its
    // own colours instead of the placeholder.
    if (styled.isNull()) styled = square;
    return styled;
}

}  // namespace ui
