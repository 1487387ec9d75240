/*
 * Turns push and tool buttons into bare labels. drawControl and drawComplexControl route both
 * kinds to the subclass's drawLabel, and drawPrimitive drops the panels and the focus frame. The
 * size, sub-control and hit-test overrides make the padded rectangle the whole clickable button.
 */
#include "ui/label_button_style.h"

#include <QAbstractButton>
#include <QStyleOption>

namespace ui {

LabelButtonStyle::LabelButtonStyle(int padding) : QProxyStyle(), padding_(padding) {}

void LabelButtonStyle::give(QAbstractButton& button, LabelButtonStyle* style)
{
    // QWidget::setStyle does not take ownership, so parenting the style to the button has it
    // deleted along with the button.
    style->setParent(&button);
    button.setStyle(style);
}

void LabelButtonStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const
{
    if (control == CC_ToolButton) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
            // Text is dropped only when an icon-only button really has an icon, so one without an
            // icon still shows its text instead of drawing nothing.
            const bool iconOnly = button->toolButtonStyle == Qt::ToolButtonIconOnly && !button->icon.isNull();
            drawLabel(*button, button->icon, button->iconSize, iconOnly ? QString() : button->text, *painter);
            return;
        }
    }
    // Other controls, and options of an unexpected type, keep the base style's drawing.
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void LabelButtonStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    if (element == CE_PushButton) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            drawLabel(*button, button->icon, button->iconSize, button->text, *painter);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void LabelButtonStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const
{
    // No bevel and no separate focus frame: the label shows the focus itself.
    if (element == PE_PanelButtonTool || element == PE_PanelButtonCommand || element == PE_FrameFocusRect ||
        element == PE_FrameButtonTool) {
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QSize LabelButtonStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                         const QWidget* widget) const
{
    // Padding is added on both sides: with a padding of 6, contents of 40 × 20 become 52 × 32.
    if (type == CT_ToolButton || type == CT_PushButton) return size + QSize(2 * padding_, 2 * padding_);
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

QRect LabelButtonStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                       SubControl subControl, const QWidget* widget) const
{
    // The button part spans the whole rectangle, padding included.
    if (control == CC_ToolButton && subControl == SC_ToolButton) return option->rect;
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

QStyle::SubControl LabelButtonStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                           const QPoint& position, const QWidget* widget) const
{
    // Any point inside the rectangle, padding included, counts as a hit on the button.
    if (control == CC_ToolButton && option->rect.contains(position)) return SC_ToolButton;
    return QProxyStyle::hitTestComplexControl(control, option, position, widget);
}

}  // namespace ui
