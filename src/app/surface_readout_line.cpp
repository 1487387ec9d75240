#include "app/surface_readout_line.h"

#include "globe/surface_readout.h"
#include "platform/ui/layout_metrics.h"
#include "platform/ui/text_style.h"

namespace ui {

SurfaceReadoutLine::SurfaceReadoutLine(std::shared_ptr<const globe::SurfaceReadout> readout, QWidget* parent)
    : QLabel(parent), readout_(std::move(readout))
{
    setObjectName(QStringLiteral("surfaceReadout"));
    setAccessibleName(tr("Surface readout"));
    setFont(platform::ui::font(platform::ui::TextStyle::subheadline));
    setFixedHeight(height);
    // The line never holds the window wider than the user makes it; a narrow window clips its end.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setContentsMargins(platform::ui::defaultPadding, 0, platform::ui::defaultPadding, 0);
    setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    setTextFormat(Qt::PlainText);
    // A hairline in the theme's separator colour above it, as between the window's other parts.
    setStyleSheet(QStringLiteral("QLabel#surfaceReadout { border-top: 1px solid palette(mid); }"));
}

void SurfaceReadoutLine::showPoint(double latitudeDeg, double eastLongitudeDeg)
{
    message_ = false;
    if (readout_) {
        if (const std::optional<globe::SurfaceReading> reading = readout_->sample(latitudeDeg, eastLongitudeDeg)) {
            setText(QString::fromStdString(globe::readoutText(*reading)));
            return;
        }
    }
    setText(QString::fromStdString(globe::positionText(latitudeDeg, eastLongitudeDeg)));
}

void SurfaceReadoutLine::showNothing()
{
    if (!message_) clear();
}

void SurfaceReadoutLine::showMessage(const QString& message)
{
    message_ = true;
    setText(message);
}

}  // namespace ui
