/*
 * Draws one landmark picture as a clickable button. The constructor sets the size policy from the
 * frame, and setPictureName drops the loaded picture. paintEvent works out the frame, asks load
 * for a picture sized in device pixels, then draws it cropped to fill a clipped shape. load keeps
 * the key of its last request in loadedKey_, so repainting with the same name and size reads the
 * cache once. When the frame has no fixed size, both the layout and pictureRect take their height
 * from heightForWidth.
 */
#include "ui/landmark_picture.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "imaging/cached_memory_image.h"
#include "imaging/picture_style.h"

namespace ui {
namespace {

constexpr double shadowRadius = 4;
// The constructor turns this into alpha int(255 × 0.33) = 84.
constexpr double shadowOpacity = 0.33;

}  // namespace

LandmarkPicture::LandmarkPicture(LandmarkPictureLook look, Frame frame, imaging::CachedMemoryImage& cache,
                                 QWidget* parent)
    : QAbstractButton(parent), look_(look), frame_(frame), cache_(cache)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // An empty fixed size selects the flexible frame: it widens with the layout and takes its
    // height from heightForWidth, hence the height-for-width flag.
    if (frame_.fixed.isEmpty()) {
        policy = QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
    }
    setSizePolicy(policy);
    // setFixedSize pins both the minimum and the maximum, so for a fixed frame the size policy
    // above has no room to act.
    if (!frame_.fixed.isEmpty()) setFixedSize(frame_.fixed);
    if (!frame_.maximum.isEmpty()) setMaximumWidth(frame_.maximum.width());
    if (look_.shadow) {
        // The effect draws around the widget, over its parent, as a shadow does: the frame keeps
        // its size in the layout. Its blur radius spans about twice the shadow's radius.
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(2 * shadowRadius);
        // A zero offset spreads the shadow evenly on every side.
        shadow->setOffset(0, 0);
        shadow->setColor(QColor(0, 0, 0, int(255 * shadowOpacity)));
        setGraphicsEffect(shadow);
    }
}

void LandmarkPicture::setPictureName(std::optional<std::string> name)
{
    // Setting the same name again keeps the loaded picture and its key, so nothing reloads or
    // repaints.
    if (name == name_) return;
    name_ = std::move(name);
    image_ = QImage();
    // The key goes with the image. Otherwise switching A → none → A would match A's old key in
    // load, skip reloading and show only the fill colour.
    loadedKey_.clear();
    updateGeometry();
    update();
}

QRect LandmarkPicture::pictureRect() const
{
    // A fixed frame fills the whole widget.
    if (!frame_.fixed.isEmpty()) return rect();
    // At most the maximum frame, centred.
    const QSize size(std::min(width(), frame_.maximum.width()), std::min(height(), heightForWidth(width())));
    // Example: width 400 with a maximum of 300 × 120. heightForWidth(400) = min(120, 150) = 120,
    // so the picture is 300 × 120 at x = 50 when the widget is at least 120 high.
    return QRect(QPoint((width() - size.width()) / 2, 0), size);
}

QSize LandmarkPicture::sizeHint() const
{
    if (!frame_.fixed.isEmpty()) return frame_.fixed;
    // With no fixed frame, the hint is the maximum width and the height that width allows.
    return {frame_.maximum.width(), heightForWidth(frame_.maximum.width())};
}

bool LandmarkPicture::hasHeightForWidth() const { return frame_.fixed.isEmpty(); }

int LandmarkPicture::heightForWidth(int width) const
{
    if (!frame_.fixed.isEmpty()) return frame_.fixed.height();
    // The landmark pictures are twice as wide as high; the frame keeps that shape up to its
    // maximum height.
    const int pictureWidth = std::min(width, frame_.maximum.width());
    // Example: width 180 under a maximum of 300 × 120 gives min(120, 90) = 90. The max(1, …) keeps
    // a frame 0 or 1 point wide from getting height 0.
    return std::min(frame_.maximum.height(), std::max(1, pictureWidth / 2));
}

void LandmarkPicture::load(QSize pictureSize, qreal ratio)
{
    // A non-empty requestPoints asks for the same size whatever the frame, so the key then changes
    // only with the pixel ratio. An empty one follows the frame's size.
    const QSize points = look_.requestPoints.isEmpty() ? pictureSize : look_.requestPoints;
    // Example: 250 × 120 points at ratio 2 asks for 500 × 240 pixels. Rounding and max(1, …) keep
    // each side at least 1.
    const int width = std::max(1, int(std::lround(points.width() * ratio)));
    const int height = std::max(1, int(std::lround(points.height() * ratio)));
    const QString key = QString::fromStdString(imaging::CachedMemoryImage::key(*name_, width, height, "jpg"));
    // When the name, size and format match the last request, the held image stays, already styled,
    // so styling is not redone on each paint.
    if (key == loadedKey_) return;
    // The key is stored before loading, so a failed load is not retried at the same size. The null
    // image then paints the Mid fill.
    loadedKey_ = key;
    QImage image = cache_.image(*name_, width, height, "jpg");
    if (look_.embossed && !image.isNull()) {
        // Emboss runs first and grayscale second; a null image skips both.
        image = imaging::applyPictureStyle(image, imaging::PictureStyle::emboss, imaging::kEmbossArgument);
        image = imaging::applyPictureStyle(image, imaging::PictureStyle::grayscale);
    }
    image_ = image;
}

void LandmarkPicture::paintEvent(QPaintEvent*)
{
    // Without a name nothing is drawn, not even the placeholder fill.
    if (!name_) return;
    const QRect frame = pictureRect();
    if (frame.isEmpty()) return;
    const qreal ratio = devicePixelRatioF();
    // Loading waits for paint time, when the final frame size and the screen's pixel ratio are
    // both known.
    load(frame.size(), ratio);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(frame);
    QPainterPath shape;
    switch (look_.clip) {
    case LandmarkPictureLook::Clip::roundedRectangle:
        shape.addRoundedRect(bounds, look_.cornerRadius, look_.cornerRadius);
        break;
    case LandmarkPictureLook::Clip::circle:
        shape.addEllipse(bounds);
        break;
    case LandmarkPictureLook::Clip::rectangle:
        shape.addRect(bounds);
        break;
    }
    painter.save();
    painter.setClipPath(shape);
    if (!image_.isNull()) {
        // Scaled to fill: the picture covers the frame, centred, its overflow cropped.
        const QSizeF picture = QSizeF(image_.size()) / ratio;
        // The larger scale makes the picture cover both sides. Example: 500 × 240 pixels at ratio
        // 2 is 250 × 120 points; a 300 × 120 frame gives max(1.2, 1) = 1.2, so it draws 300 × 144
        // centred and crops 12 points above and below.
        const double scale = std::max(bounds.width() / picture.width(), bounds.height() / picture.height());
        const QSizeF drawn = picture * scale;
        const QRectF target(bounds.center().x() - drawn.width() / 2, bounds.center().y() - drawn.height() / 2,
                            drawn.width(), drawn.height());
        painter.drawImage(target, image_);
    } else {
        // With no picture, whether not loaded or failed, the shape is filled with the palette's
        // Mid colour.
        painter.fillPath(shape, palette().color(QPalette::Mid));
    }
    // A translucent black wash over the clipped shape marks the pressed state.
    if (isDown()) painter.fillPath(shape, QColor(0, 0, 0, 40));
    // Restoring drops the clip path, so the outline cases below can draw past the picture's edge
    // where they choose to.
    painter.restore();

    if (look_.outlineWidth > 0) {
        QPen pen(palette().color(look_.outlineRole), look_.outlineWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (look_.outlineInside) {
            // Moving in half the pen width keeps the whole stroke inside the bounds. The corner
            // radius shrinks by the same amount so the corners stay concentric.
            const double inset = look_.outlineWidth / 2;
            QPainterPath inner;
            const QRectF innerBounds = bounds.adjusted(inset, inset, -inset, -inset);
            if (look_.clip == LandmarkPictureLook::Clip::circle) {
                inner.addEllipse(innerBounds);
            } else if (look_.clip == LandmarkPictureLook::Clip::roundedRectangle) {
                inner.addRoundedRect(innerBounds, look_.cornerRadius - inset, look_.cornerRadius - inset);
            } else {
                inner.addRect(innerBounds);
            }
            painter.drawPath(inner);
        } else if (look_.clip == LandmarkPictureLook::Clip::circle) {
            // The circle's outline is not clipped: half of it lies outside the picture.
            painter.drawPath(shape);
        } else {
            // The picture is clipped to its rectangle after outlining: the outer half goes.
            painter.setClipRect(bounds);
            painter.drawPath(shape);
        }
    }
    if (hasFocus()) {
        // The focus ring drops any clip set for the outline, so its 2-point pen sits centred on
        // the shape's edge.
        painter.setClipping(false);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
}

}  // namespace ui
