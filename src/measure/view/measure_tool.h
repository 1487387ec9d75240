#pragma once
// Measuring on the globe: while active, the globe's pointer lays a path.
//   click                 adds a point at once where the pointer is; on a landmark's dot, at the
//                         landmark (it is not selected); on a closed path, starts a new one;
//   drag from a point     moves it (the path is measured and plotted again on every move);
//   drag elsewhere        turns the globe, as the wheel and pinch still zoom it;
//   double click, Enter   closes the path into an area (three points or more);
//   Backspace             removes the last point (on a closed path, opens it again first);
//   Escape                leaves measuring (also the command that entered it).
// Leaving clears the path. The path is drawn on the globe (measure/path_on_globe.h), measured on
// the ellipsoid and profiled along the readout's layers. Hovering the path reports the distance
// along it under the pointer (to mark the plot); markSample marks a profile sample on the globe.

#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QPointF>

#include "globe/view/globe_pointer_tool.h"
#include "measure/mars_geodesic.h"
#include "measure/path_profile.h"

namespace globe {
class MarsView;
class SurfaceReadout;
}  // namespace globe

namespace measure {

class PathOnGlobe;

class MeasureTool final : public QObject, public globe::GlobePointerTool {
    Q_OBJECT
public:
    // How near a point the pointer must be to take it, and to the path to mark it; points.
    static constexpr double pointReach = 9;
    static constexpr double pathReach = 6;
    // The drawn ribbon's width and the point discs' diameter, in points at the view's centre.
    static constexpr double ribbonWidth = 3;
    static constexpr double pointDiameter = 9;

    // `readout` none: lengths and areas only, an empty profile.
    MeasureTool(globe::MarsView& view, std::shared_ptr<const globe::SurfaceReadout> readout,
                QObject* parent = nullptr);
    ~MeasureTool() override;

    bool isActive() const { return active_; }
    void setActive(bool active);

    // --- The path ---
    const std::vector<SurfacePoint>& points() const { return points_; }
    bool isClosed() const { return closed_; }
    const PathMeasurement& measurement() const { return measurement_; }
    const PathProfile& profile() const { return profile_; }
    bool hasReadout() const { return readout_ != nullptr; }

    void addPoint(const SurfacePoint& point);
    void movePoint(std::size_t index, const SurfacePoint& point);
    void removeLastPoint();
    void closePath();  // three points or more
    void clear();

    // The profile sample at `index` marked on the globe; none removes the mark.
    void markSample(std::optional<std::size_t> index);
    std::optional<SurfacePoint> markedPlace() const { return marked_; }

    // Where a surface point shows in the view (points, origin top left); none before the first
    // frame or on the far side of the globe.
    std::optional<QPointF> viewPosition(const SurfacePoint& point) const;
    // The point of the path within pointReach of `location`, the nearest; none otherwise.
    std::optional<std::size_t> pointAt(QPointF location) const;
    // The distance along the path of the place within pathReach of `location`; none otherwise.
    std::optional<double> distanceAt(QPointF location) const;

    // --- GlobePointerTool ---
    void click(QPointF location) override;
    void doubleClick(QPointF location) override;
    bool beginDrag(QPointF pressLocation) override;
    void dragTo(QPointF location) override;
    void dragEnded() override;
    void hover(std::optional<QPointF> location) override;
    bool key(int key, Qt::KeyboardModifiers modifiers) override;

Q_SIGNALS:
    void activeChanged(bool active);
    // Points, closure, measurement or profile changed.
    void pathChanged();
    // The pointer over the path: the distance along it; none when it is not over the path.
    void pathHovered(std::optional<double> distanceKm);

private:
    std::optional<SurfacePoint> surfacePointAt(QPointF location) const;
    void remeasure();
    void redraw();
    // The scene units one view point spans at the surface in the view's centre.
    double sceneUnitsPerPoint() const;

    globe::MarsView& view_;
    std::shared_ptr<const globe::SurfaceReadout> readout_;
    std::unique_ptr<PathOnGlobe> drawing_;
    bool active_ = false;
    std::vector<SurfacePoint> points_;
    bool closed_ = false;
    PathMeasurement measurement_;
    PathProfile profile_;
    std::optional<std::size_t> dragged_;
    std::optional<SurfacePoint> marked_;
    double drawnUnitsPerPoint_ = 0;  // the scale the ribbon was drawn for
};

}  // namespace measure
