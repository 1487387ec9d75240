#pragma once
// The profile plot: one layer of a path's profile against the distance along the path, with the
// segments' ends marked, drawn in the window's palette (light or dark). Hovering the plot marks
// the sample under the pointer and says which; the globe's hover over the path marks a distance
// here through markDistance().

#include <QWidget>

#include <optional>

#include "measure/path_profile.h"

namespace measure {

class ProfilePlot : public QWidget {
    Q_OBJECT
public:
    explicit ProfilePlot(QWidget* parent = nullptr);

    void setProfile(PathProfile profile);
    const PathProfile& profile() const { return profile_; }
    void setLayer(globe::SurfaceLayer layer);
    globe::SurfaceLayer layer() const { return layer_; }

    // A mark at a distance along the path (km), or none.
    void markDistance(std::optional<double> distanceKm);
    std::optional<double> markedDistance() const { return marked_; }

    // The widget's x of a distance along the path, and back (clamped to the path).
    double xOfDistance(double distanceKm) const;
    double distanceAtX(double x) const;

    QSize sizeHint() const override { return {640, 200}; }
    QSize minimumSizeHint() const override { return {240, 120}; }

Q_SIGNALS:
    // The pointer is over the sample at `index` of profile().samples; or it left the plot.
    void sampleHovered(std::size_t index);
    void hoverLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF plotArea() const;

    PathProfile profile_;
    globe::SurfaceLayer layer_ = globe::SurfaceLayer::elevation;
    std::optional<double> marked_;
};

// A layer's value as the plot and the panel write it: "−4333 m", "652.0 mGal", "12.3 nT" (the
// minus sign U+2212).
QString layerValueText(globe::SurfaceLayer layer, double value);

}  // namespace measure
