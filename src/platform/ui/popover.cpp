/*
 * Places and draws the popover: place() fits the panel below the anchor inside the window, then
 * sizes this widget to hold the panel, the arrow above it and the shadow around both, storing the
 * panel rectangle and arrow tip that paintEvent() draws from. A press outside the panel dismisses
 * it and is consumed.
 */
#include "platform/ui/popover.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>


namespace platform::ui {

Popover::Popover(QWidget* owner, std::function<QPoint()> anchor) : Presentation(owner), anchor_(std::move(anchor))
{
    setObjectName(QStringLiteral("popover"));
}

QRect Popover::panelRect() const { return panel_; }

void Popover::place()
{
    QWidget* window = parentWidget();
    if (!window || !owner()) return;
    // Without an anchor function the arrow points at the middle of the owner's top edge.
    const QPoint anchor = owner()->mapTo(window, anchor_ ? anchor_() : QPoint(owner()->width() / 2, 0));
    const QRect area = window->rect().adjusted(windowMargin, windowMargin, -windowMargin, -windowMargin);

    // The panel hangs below the anchor, centred on it as far as the window allows.
    QSize size = wishedPanelSize();
    const int roomBelow = area.bottom() - (anchor.y() + arrowHeight);
    // Never shorter than 40 points, even when the room below the anchor is smaller.
    size.setHeight(std::max(40, std::min(size.height(), roomBelow)));
    size.setWidth(std::min(size.width(), area.width()));
    int left = anchor.x() - size.width() / 2;
    // E.g. area 8..791, width 300, anchor x 700: the centred left of 550 is clamped to 492, so the
    // panel ends at 791.
    left = std::clamp(left, area.left(), std::max(area.left(), area.right() - size.width() + 1));
    const QRect panelInWindow(QPoint(left, anchor.y() + arrowHeight), size);

    // This widget covers the panel, the arrow and the shadow around them.
    const QRect outer = panelInWindow.adjusted(-shadowMargin, -shadowMargin - arrowHeight, shadowMargin, shadowMargin);
    setGeometry(outer);
    panel_ = QRect(panelInWindow.topLeft() - outer.topLeft(), size);
    // Keeps the arrow's base off the rounded corners: with the panel starting at x 26, the tip
    // stays at 50 or beyond.
    const int minTip = panel_.left() + cornerRadius + arrowWidth / 2;
    const int maxTip = panel_.right() - cornerRadius - arrowWidth / 2;
    arrowTip_ = QPoint(std::clamp(anchor.x() - outer.left(), minTip, std::max(minTip, maxTip)), panel_.top() - arrowHeight);
    panel()->setGeometry(panel_);
    update();
}

bool Popover::pressedOutside(const QPoint&)
{
    dismiss();
    return true;
}

void Popover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath shape;
    shape.addRoundedRect(QRectF(panel_), cornerRadius, cornerRadius);
    QPainterPath arrow;
    const QPointF tip(arrowTip_);
    // The base starts one point inside the panel so the united shape has no seam along the top
    // edge.
    arrow.moveTo(tip.x() - arrowWidth / 2.0, panel_.top() + 1);
    arrow.quadTo(tip.x() - arrowWidth / 6.0, panel_.top() - arrowHeight * 0.35, tip.x(), tip.y());
    arrow.quadTo(tip.x() + arrowWidth / 6.0, panel_.top() - arrowHeight * 0.35, tip.x() + arrowWidth / 2.0,
                 panel_.top() + 1);
    arrow.closeSubpath();
    shape = shape.united(arrow);

    shadow_.paint(painter, shape);
    painter.fillPath(shape, palette().color(QPalette::Window));
    QColor edge = palette().color(QPalette::Mid);
    edge.setAlphaF(0.6f);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(shape);
}

}  // namespace platform::ui
