#pragma once
// The profile panel under the globe: which layer to plot (elevation by default, free-air and
// Bouguer gravity, the radial crustal field), the plot, and the layer's figures along the path:
// minimum, maximum, distance-weighted mean, total ascent and descent, and the path's length;
// above them the path's measures (each segment's length and azimuths, for a closed path its area
// and perimeter) and buttons to export the profile and the path and to end measuring.

#include <QWidget>

#include "measure/path_profile.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace measure {

class ProfilePlot;

class ProfilePanel : public QWidget {
    Q_OBJECT
public:
    explicit ProfilePanel(QWidget* parent = nullptr);

    void setProfile(PathProfile profile);
    void setMeasurement(const PathMeasurement& measurement);

    ProfilePlot& plot() { return *plot_; }
    QComboBox& layerChoice() { return *layers_; }
    QLabel& summary() { return *summary_; }
    QLabel& measures() { return *measures_; }
    QPushButton& exportProfileButton() { return *exportProfile_; }
    QPushButton& exportPathButton() { return *exportPath_; }
    QPushButton& doneButton() { return *done_; }

    // "Min −4333 m · Max 21134 m · Mean 1502 m · Ascent 25127 m · Descent 27810 m · 14261.6 km"
    static QString summaryText(const PathProfile& profile, globe::SurfaceLayer layer);
    // "2 segments: 1234.5 km (az 45.0°→47.2°), 80.2 km (…) · Total 1314.7 km", and for a closed
    // path "· Area 12345 km² · Perimeter 456.7 km".
    static QString measuresText(const PathMeasurement& measurement);

Q_SIGNALS:
    void exportProfileRequested();
    void exportPathRequested();
    void doneRequested();

protected:
    // Escape in the panel ends measuring as it does on the globe.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showSummary();

    QComboBox* layers_ = nullptr;
    ProfilePlot* plot_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* measures_ = nullptr;
    QPushButton* exportProfile_ = nullptr;
    QPushButton* exportPath_ = nullptr;
    QPushButton* done_ = nullptr;
};

}  // namespace measure
