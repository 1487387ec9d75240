#pragma once
// A popover: a frameless panel with an arrow on its top edge pointing at a point of its owner
// (the anchor), drawn over the window with a soft shadow. Escape or a press anywhere else in the
// window closes it (the press is used up, so it does not also act on what lies below).

#include <functional>

#include "platform/ui/presentation.h"
#include "platform/ui/soft_shadow.h"

namespace platform::ui {

class Popover final : public Presentation {
    Q_OBJECT
public:
    // The anchor is asked for each time the popover is placed, in the owner's coordinates.
    Popover(QWidget* owner, std::function<QPoint()> anchor);

    QRect panelRect() const override;
    // Where the arrow's tip is, in this widget's coordinates.
    QPoint arrowTip() const { return arrowTip_; }

    static constexpr int arrowHeight = 10;   // points
    static constexpr int arrowWidth = 24;    // points, at its base
    static constexpr int cornerRadius = 12;  // points
    static constexpr int shadowMargin = 26;  // points of shadow around the panel
    static constexpr int windowMargin = 8;   // points kept free at the window's edges

protected:
    void place() override;
    bool pressedOutside(const QPoint& globalPosition) override;
    bool isModal() const override { return false; }
    void paintEvent(QPaintEvent* event) override;

private:
    SoftShadow shadow_{14, 0.35, QPointF(0, 4)};
    std::function<QPoint()> anchor_;
    QRect panel_;
    QPoint arrowTip_;
};

}  // namespace platform::ui
