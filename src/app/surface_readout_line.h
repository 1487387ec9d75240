#pragma once
// The readout status line at the bottom of an Areolux window: for the planet's point under the
// pointer its position (planetocentric latitude, east longitude), elevation above the MOLA
// areoid, free-air and Bouguer gravity anomalies and the radial crustal field, whichever map the
// globe shows; blank while the pointer is not over the planet. Without surface grids (missing or
// refused at start-up) it shows the position alone. It is also the window's status line: a
// message (where an exported picture went) stays until the pointer reads the surface again.

#include <memory>

#include <QLabel>

namespace globe {
class SurfaceReadout;
}

namespace ui {

class SurfaceReadoutLine final : public QLabel {
    Q_OBJECT
public:
    explicit SurfaceReadoutLine(std::shared_ptr<const globe::SurfaceReadout> readout, QWidget* parent = nullptr);

    static constexpr int height = 24;  // points

    void showPoint(double latitudeDeg, double eastLongitudeDeg);
    void showNothing();
    void showMessage(const QString& message);

private:
    std::shared_ptr<const globe::SurfaceReadout> readout_;
    bool message_ = false;  // a message is shown: leaving the planet does not clear it
};

}  // namespace ui
