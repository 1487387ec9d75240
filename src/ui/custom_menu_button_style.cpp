/*
 * Paints a sidebar menu button's label: an optional icon, then text with mnemonic underlines. The
 * label is inset by labelInset and clipped to the rounded rectangle that shape() also gives hosts
 * for clipping their backing.
 */
#include "ui/custom_menu_button_style.h"

#include <QAbstractButton>
#include <QPainter>
#include <QStyleOption>

#include "ui/shared_colors.h"

namespace ui {

void CustomMenuButtonStyle::apply(QAbstractButton& button)
{
    give(button, new CustomMenuButtonStyle);
}

QPainterPath CustomMenuButtonStyle::shape(const QRectF& bounds)
{
    QPainterPath path;
    path.addRoundedRect(bounds, cornerRadius, cornerRadius);
    return path;
}

void CustomMenuButtonStyle::drawLabel(const QStyleOption& option, const QIcon& icon, const QSize& iconSize,
                                      const QString& text, QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(shape(QRectF(option.rect)));
    // With a rect 200 wide starting at x 0, inner runs from 10 to 189. A 16-wide icon moves the
    // text to x 32 (10 + 16 + 6), which leaves the text 158 wide (189 − 32 + 1).
    const QRect inner = option.rect.adjusted(labelInset, labelInset, -labelInset, -labelInset);
    int x = inner.left();
    if (!icon.isNull() && iconSize.isValid()) {
        icon.paint(&painter, QRect(QPoint(x, inner.center().y() - iconSize.height() / 2), iconSize));
        x += iconSize.width() + 6;
    }
    painter.setPen(sharedColor(SharedColor::label, option.palette));
    painter.drawText(QRect(x, inner.top(), inner.right() - x + 1, inner.height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, text);
    painter.restore();
}

}  // namespace ui
