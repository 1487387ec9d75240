#pragma once
// A sheet: a panel over the whole content of its window, modal to that window. The rest of the
// window is dimmed and takes no clicks or key presses (the window's shortcuts and its menu bar
// still work); the sheet closes on Escape or its close button.

#include "platform/ui/presentation.h"
#include "platform/ui/soft_shadow.h"

class QAbstractButton;

namespace platform::ui {

class Sheet final : public Presentation {
    Q_OBJECT
public:
    explicit Sheet(QWidget* owner);

    QRect panelRect() const override { return panel_; }
    QAbstractButton* closeButton() const { return closeButton_; }

    static constexpr int cornerRadius = 12;   // points
    static constexpr int windowMargin = 24;   // points kept free around the panel
    static constexpr double dimming = 0.45;   // opacity of the black laid over the window

protected:
    void place() override;
    bool pressedOutside(const QPoint&) override { return true; }
    bool isModal() const override { return true; }
    void paintEvent(QPaintEvent* event) override;

private:
    SoftShadow shadow_{14, 0.35, QPointF(0, 4)};
    QRect panel_;
    QAbstractButton* closeButton_;
};

}  // namespace platform::ui
