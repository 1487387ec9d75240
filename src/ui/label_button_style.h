#pragma once
// What the app's two button styles share: push and tool buttons lose the desktop's bevel and
// frame and are drawn as their label alone (icon and text), which the style draws itself; the
// button's whole rectangle, padding included, is its hit area.

#include <QProxyStyle>

class QAbstractButton;

namespace ui {

class LabelButtonStyle : public QProxyStyle {
    Q_OBJECT
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& position,
                                     const QWidget* widget = nullptr) const override;

protected:
    // `padding`: points between the label and every edge of the button.
    explicit LabelButtonStyle(int padding);

    // Gives `button` `style`, which the button then owns.
    static void give(QAbstractButton& button, LabelButtonStyle* style);

    // Draws the label of a button in `option.rect` (state and palette in `option`); `text` is
    // empty for icon-only tool buttons.
    virtual void drawLabel(const QStyleOption& option, const QIcon& icon, const QSize& iconSize, const QString& text,
                           QPainter& painter) const = 0;

private:
    int padding_;
};

}  // namespace ui
