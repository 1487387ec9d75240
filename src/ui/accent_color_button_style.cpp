/*
 * Draws the label of an accent-coloured button. apply gives the button this style to own, turns on
 * hover so the style sees State_MouseOver, and sets a pointing cursor. drawLabel paints, in order,
 * a faint rounded backing while the button is hovered and enabled, a focus ring, and then the icon
 * and text centred together as one row in labelColor. The icon is recoloured by tinted.
 */
#include "ui/accent_color_button_style.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QWindow>

#include "ui/shared_colors.h"

namespace ui {
namespace {

constexpr double hoverCornerRadius = 6;

// The image of `icon` at `size` with every drawn pixel in `color`.
QPixmap tinted(const QIcon& icon, const QSize& size, qreal ratio, const QColor& color)
{
    // A null pixmap is returned as it is. Otherwise SourceIn keeps each pixel's alpha and replaces
    // its colour. The rectangle is in device-independent units, because the painter on a
    // high-density pixmap already scales by its ratio.
    QPixmap pixmap = icon.pixmap(size, ratio);
    if (pixmap.isNull()) return pixmap;
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), pixmap.size() / pixmap.devicePixelRatio()), color);
    return pixmap;
}

}  // namespace

void AccentColorButtonStyle::apply(QAbstractButton& button)
{
    give(button, new AccentColorButtonStyle);
    button.setAttribute(Qt::WA_Hover);
    button.setCursor(Qt::PointingHandCursor);
}

QColor AccentColorButtonStyle::labelColor(const QPalette& palette, QStyle::State state)
{
    QColor color = sharedColor(SharedColor::accent, palette);
    // Disabled is tested first, so a disabled button shows 0.35 even while it is pressed; enabled
    // and unpressed keeps the accent's full alpha.
    if (!(state & State_Enabled)) {
        color.setAlphaF(0.35f);
    } else if (state & State_Sunken) {
        color.setAlphaF(0.45f);  // pressed: the plain button's dimmed label
    }
    return color;
}

void AccentColorButtonStyle::drawLabel(const QStyleOption& option, const QIcon& icon, const QSize& iconSize,
                                       const QString& text, QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(option.rect);
    // The backing is the accent at 12% alpha, inset by one point with 6-point corners; the focus
    // ring below uses the same shape, stroked 1.5 wide.
    if ((option.state & State_MouseOver) && (option.state & State_Enabled)) {
        QColor backing = sharedColor(SharedColor::accent, option.palette);
        backing.setAlphaF(0.12f);
        QPainterPath shape;
        shape.addRoundedRect(bounds.adjusted(1, 1, -1, -1), hoverCornerRadius, hoverCornerRadius);
        painter.fillPath(shape, backing);
    }
    if (option.state & State_HasFocus) {
        QPen ring(sharedColor(SharedColor::accent, option.palette), 1.5);
        painter.setPen(ring);
        painter.drawRoundedRect(bounds.adjusted(1, 1, -1, -1), hoverCornerRadius, hoverCornerRadius);
    }

    const QColor color = labelColor(option.palette, option.state);
    // The icon is rendered at the target device's pixel ratio so it stays sharp on high-density
    // screens; with no device, 1 is used.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const bool hasIcon = !icon.isNull() && iconSize.isValid();
    const QSize textSize = text.isEmpty() ? QSize() : option.fontMetrics.size(Qt::TextShowMnemonic, text);
    const int gap = hasIcon && !text.isEmpty() ? 6 : 0;
    // Icon, gap and text are centred as one row. For example, a 16-wide icon and 40-wide text need
    // a gap of 6, so the width is 62; with a centre x of 50, the icon starts at 50 − 31 + 1 = 20
    // and the text at 42.
    const int contentWidth = (hasIcon ? iconSize.width() : 0) + gap + textSize.width();
    int x = option.rect.center().x() - contentWidth / 2 + 1;
    if (hasIcon) {
        const QRect iconRect(QPoint(x, option.rect.center().y() - iconSize.height() / 2 + 1), iconSize);
        painter.drawPixmap(iconRect, tinted(icon, iconSize, ratio, color));
        x += iconSize.width() + gap;
    }
    if (!text.isEmpty()) {
        painter.setPen(color);
        // The text rect spans the button's full height, so AlignVCenter centres the text
        // vertically.
        const QRect textRect(x, option.rect.top(), textSize.width(), option.rect.height());
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, text);
    }
    painter.restore();
}

}  // namespace ui
