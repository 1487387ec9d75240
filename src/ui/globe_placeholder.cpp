/*
 * Paints a black widget that fills its cell, with a bold title2 title centred just above the
 * middle and a dimmer subheadline note just below it. setTitle stores the text and schedules a
 * repaint.
 */
#include "ui/globe_placeholder.h"

#include <QPainter>

#include "platform/ui/text_style.h"

namespace ui {

GlobePlaceholder::GlobePlaceholder(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("globePlaceholder"));
    setMinimumSize(10, 10);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void GlobePlaceholder::setTitle(const QString& title)
{
    // An unchanged title skips update(), so repeated equal calls cause no repaints.
    if (title == title_) return;
    title_ = title;
    update();
}

void GlobePlaceholder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF area = rect();
    const QFont titleFont = platform::ui::font(platform::ui::TextStyle::title2, font(), true);
    const QFont noteFont = platform::ui::font(platform::ui::TextStyle::subheadline, font());
    painter.setFont(titleFont);
    painter.setPen(QColor(255, 255, 255, 230));
    // The title box ends at the vertical centre and the note starts 6 points below it. For a
    // height of 300 the title fills 110–150 and the note fills 156–186.
    const QRectF titleBox(area.left(), area.center().y() - 40, area.width(), 40);
    painter.drawText(titleBox, Qt::AlignHCenter | Qt::AlignBottom, title_);
    painter.setFont(noteFont);
    painter.setPen(QColor(255, 255, 255, 120));
    painter.drawText(QRectF(area.left(), area.center().y() + 6, area.width(), 30), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("The globe view joins here"));
}

}  // namespace ui
