/*
 * Draws a spinner of twelve spokes around the centre of a fixed box. The view's visibility follows
 * the bound flag through a kept subscription. Showing starts a timer that advances the phase and
 * repaints, and hiding stops it, so a hidden indicator costs no timer ticks. Mouse events pass
 * through to what lies underneath.
 */
#include "ui/activity_indicator_view.h"

#include <QPainter>

#include <cmath>

namespace ui {
namespace {

constexpr int spokes = 12;

}  // namespace

ActivityIndicatorView::ActivityIndicatorView(platform::ui::Binding<bool> isPresented, QWidget* parent)
    : QWidget(parent), isPresented_(std::move(isPresented))
{
    setFixedSize(boxSize, boxSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // 1000 / 12 is 83 milliseconds in integer division, about twelve steps a second.
    timer_.setInterval(1000 / spokes);
    connect(&timer_, &QTimer::timeout, this, [this] {
        phase_ = (phase_ + 1) % spokes;
        update();
    });
    subscription_ = isPresented_.observe([this](bool presented) { apply(presented); });
    // Applies the flag's current value once, so the view starts shown or hidden to match it.
    apply(isPresented_.get());
}

void ActivityIndicatorView::apply(bool presented)
{
    setVisible(presented);
}

void ActivityIndicatorView::showEvent(QShowEvent*)
{
    timer_.start();
}

void ActivityIndicatorView::hideEvent(QHideEvent*)
{
    timer_.stop();
}

void ActivityIndicatorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const double outer = spinnerSize / 2.0;
    const double inner = outer * 0.45;
    const double thickness = spinnerSize * 0.1;
    for (int i = 0; i < spokes; ++i) {
        // The spoke at the phase is brightest; the ones behind it fade.
        const int age = (phase_ - i + spokes) % spokes;
        QColor colour(Qt::white);
        colour.setAlphaF(float(1.0 - 0.75 * age / double(spokes - 1)));
        painter.setPen(QPen(colour, thickness, Qt::SolidLine, Qt::RoundCap));
        // Subtracting π/2 puts spoke 0 straight up, since Qt's y axis points down; the spokes then
        // advance clockwise.
        const double angle = 2 * M_PI * i / spokes - M_PI / 2;
        painter.drawLine(QPointF(inner * std::cos(angle), inner * std::sin(angle)),
                         QPointF(outer * std::cos(angle), outer * std::sin(angle)));
    }
}

}  // namespace ui
