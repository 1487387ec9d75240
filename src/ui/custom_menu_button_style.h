#pragma once
// The style of the menu-like buttons of the main window (the landmark rows of the sidebar): the
// label inset by 10 points on every edge, in the theme's label colour, on a clear background,
// within a rounded rectangle of radius 10. The pressed state does not change the look. A host
// that backs a button (the selected row's accent colour) clips the backing with shape().
//
// Applies to QPushButton and QToolButton (their text and icon); a button that lays out child
// widgets as its label uses labelInset and shape() itself.

#include <QPainterPath>

#include "ui/label_button_style.h"

namespace ui {

class CustomMenuButtonStyle final : public LabelButtonStyle {
    Q_OBJECT
public:
    static constexpr int labelInset = 10;       // points on every edge
    static constexpr double cornerRadius = 10;  // points

    // Gives `button` this style (owned by the button).
    static void apply(QAbstractButton& button);
    // The rounded rectangle a button of `bounds` is clipped to.
    static QPainterPath shape(const QRectF& bounds);

private:
    CustomMenuButtonStyle() : LabelButtonStyle(labelInset) {}
    void drawLabel(const QStyleOption& option, const QIcon& icon, const QSize& iconSize, const QString& text,
                   QPainter& painter) const override;
};

}  // namespace ui
