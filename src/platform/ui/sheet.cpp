/*
 * Lays out and draws the sheet: place() covers the window below any visible menu bar, centres the
 * panel and pins the close button near the panel's top right corner; paintEvent() dims the covered
 * area and draws the shadowed panel. The close button calls dismiss(), so it reports userDismissed
 * like Escape.
 */
#include "platform/ui/sheet.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "platform/ui/symbol_image.h"

namespace platform::ui {
namespace {

// A round close button with the "xmark" symbol, in the secondary text colour.
class CloseButton final : public QAbstractButton {
public:
    explicit CloseButton(QWidget* parent) : QAbstractButton(parent), symbol_("xmark")
    {
        // Tab focus only, so clicking it does not take the focus from the content.
        setFixedSize(28, 28);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setToolTip(QObject::tr("Close"));
        setAccessibleName(QObject::tr("Close"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor disc = palette().color(QPalette::WindowText);
        // The disc darkens with state: 0.09 at rest, 0.16 under the mouse, 0.22 while pressed.
        disc.setAlphaF(isDown() ? 0.22f : underMouse() ? 0.16f : 0.09f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc);
        painter.drawEllipse(QRectF(rect()));
        if (hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        symbol_.paint(painter, QRectF(rect()).adjusted(8, 8, -8, -8), palette().color(QPalette::PlaceholderText));
    }
    // Repaints on hover changes, since the disc's alpha depends on underMouse().
    void enterEvent(QEnterEvent* event) override { QAbstractButton::enterEvent(event); update(); }
    void leaveEvent(QEvent* event) override { QAbstractButton::leaveEvent(event); update(); }

private:
    Symbol symbol_;
};

}  // namespace

Sheet::Sheet(QWidget* owner) : Presentation(owner)
{
    setObjectName(QStringLiteral("sheet"));
    // A child of the sheet rather than of the panel, so the content's layout does not move it;
    // place() raises it above the panel.
    closeButton_ = new CloseButton(this);
    connect(closeButton_, &QAbstractButton::clicked, this, &Sheet::dismiss);
}

void Sheet::place()
{
    QWidget* window = parentWidget();
    if (!window) return;
    // Over the window's content: the menu bar stays within reach (its commands still act while a
    // sheet is open), everything else is covered.
    QRect covered = window->rect();
    if (const auto* main = qobject_cast<QMainWindow*>(window)) {
        if (const QWidget* menu = main->menuWidget(); menu && menu->isVisible()) {
            covered.setTop(menu->geometry().bottom() + 1);
        }
    }
    setGeometry(covered);
    const QRect area = rect().adjusted(windowMargin, windowMargin, -windowMargin, -windowMargin);
    // At least 120 by 80 even when the window leaves less room, which can push the panel past the
    // margin.
    const QSize size = wishedPanelSize().boundedTo(area.size()).expandedTo(QSize(120, 80));
    panel_ = QRect(QPoint(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2), size);
    panel()->setGeometry(panel_);
    // E.g. a panel from x 299 to 698 puts the 28-point button at x 660, leaving ten points to its
    // right.
    closeButton_->move(panel_.right() - closeButton_->width() - 10, panel_.top() + 10);
    closeButton_->raise();
    update();
}

void Sheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A dimming of 0.45 gives an alpha of int(114.75) = 114 over the covered area, which excludes
    // the menu bar.
    painter.fillRect(rect(), QColor(0, 0, 0, int(255 * dimming)));
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(panel_), cornerRadius, cornerRadius);
    shadow_.paint(painter, shape);
    painter.fillPath(shape, palette().color(QPalette::Window));
}

}  // namespace platform::ui
