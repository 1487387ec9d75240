#pragma once
// The profile panel under the globe: which layer to plot (elevation by default, free-air and
// Bouguer gravity, the radial crustal field), the plot, and the layer's figures along the path:
// minimum, maximum, distance-weighted mean, total ascent and descent, and the path's length.

#include <QWidget>

#include "measure/path_profile.h"

class QComboBox;
class QLabel;

namespace measure {

class ProfilePlot;

class ProfilePanel : public QWidget {
    Q_OBJECT
public:
    explicit ProfilePanel(QWidget* parent = nullptr);

    void setProfile(PathProfile profile);

    ProfilePlot& plot() { return *plot_; }
    QComboBox& layerChoice() { return *layers_; }
    QLabel& summary() { return *summary_; }

    // "Min −4333 m · Max 21134 m · Mean 1502 m · Ascent 25127 m · Descent 27810 m · 14261.6 km"
    static QString summaryText(const PathProfile& profile, globe::SurfaceLayer layer);

private:
    void showSummary();

    QComboBox* layers_ = nullptr;
    ProfilePlot* plot_ = nullptr;
    QLabel* summary_ = nullptr;
};

}  // namespace measure
