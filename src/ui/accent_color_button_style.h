#pragma once
// The style of the globe's toolbar buttons (and the window's inspector button): a plain button
// whose label (its symbol icon and text) is drawn in the theme's accent colour, with no bevel,
// dimmed while pressed and faintly backed while the pointer is over it. The whole rectangle of the
// button reacts to clicks, including the transparent parts of its symbol.
//
// Applies to QToolButton and QPushButton; other widgets keep the application's style.

#include "ui/label_button_style.h"

namespace ui {

class AccentColorButtonStyle final : public LabelButtonStyle {
    Q_OBJECT
public:
    static constexpr int padding = 4;  // points around the label

    // Gives `button` this style (owned by the button) and the cursor and hover tracking it needs.
    static void apply(QAbstractButton& button);

    // The colour the label is drawn in for a button in `state` with `palette`.
    static QColor labelColor(const QPalette& palette, QStyle::State state);

private:
    AccentColorButtonStyle() : LabelButtonStyle(padding) {}
    void drawLabel(const QStyleOption& option, const QIcon& icon, const QSize& iconSize, const QString& text,
                   QPainter& painter) const override;
};

}  // namespace ui
