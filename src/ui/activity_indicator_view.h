#pragma once
// A busy indicator shown while a flag of the caller is set: a small white spinner centred in a
// 120 × 120-point box. While the flag is false the view takes no room and draws nothing.

#include <QTimer>
#include <QWidget>

#include "platform/ui/observable_value.h"

namespace ui {

class ActivityIndicatorView final : public QWidget {
    Q_OBJECT
public:
    explicit ActivityIndicatorView(platform::ui::Binding<bool> isPresented, QWidget* parent = nullptr);

    static constexpr int boxSize = 120;    // points
    static constexpr int spinnerSize = 20; // points: the small control size

    bool isPresented() const { return isPresented_.get(); }
    // The spinner's phase, 0 … 11; it advances twelve times a second while shown.
    int phase() const { return phase_; }

    QSize sizeHint() const override { return {boxSize, boxSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void apply(bool presented);

    platform::ui::Binding<bool> isPresented_;
    platform::ui::Subscription subscription_;
    QTimer timer_;
    int phase_ = 0;
};

}  // namespace ui
