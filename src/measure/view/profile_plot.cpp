/*
 * Draws a path profile as a line chart of one layer against distance along the path and reports
 * where the pointer is over it. setProfile, setLayer and markDistance store state and schedule a
 * repaint. paintEvent frames a plot area inside fixed pixel margins and scales the vertical axis
 * to the layer summary's minimum and maximum with padding. It then draws distance ticks, the
 * extremes, segment boundaries, the curve and the marked sample with its label. A mouse move turns
 * its x position into a distance, snaps it to the nearest sample, marks that sample and emits its
 * index. Leaving clears the mark and emits hoverLeft. layerValueText formats one value in the
 * layer's unit for this plot and for the panel's summary.
 */
#include "measure/view/profile_plot.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "measure/scale_bar.h"

namespace measure {

namespace {

// LEFT holds the extremes' labels, TOP the marked sample's label and BOTTOM the distance labels.
constexpr double LEFT = 72, RIGHT = 14, TOP = 22, BOTTOM = 26;  // pixels around the plot area

// A layer without a case here gets an empty unit.
const char* unitOf(globe::SurfaceLayer layer) {
    switch (layer) {
    case globe::SurfaceLayer::elevation: return "m";
    case globe::SurfaceLayer::freeAirGravity:
    case globe::SurfaceLayer::bouguerGravity: return "mGal";
    case globe::SurfaceLayer::radialField: return "nT";
    }
    return "";
}

// The sample nearest a distance along the path.
std::size_t nearestSample(const std::vector<ProfileSample>& samples, double distanceKm) {
    // The samples must be sorted by distanceKm. This finds the first sample at or beyond the
    // distance and compares it with the sample before it, and a tie goes to the earlier one. For
    // example, with samples at 0, 10 and 20 km, a distance of 14 gives 4 against 6, so the index
    // is 1. Callers check for an empty vector, because it would return 0.
    const auto after = std::lower_bound(samples.begin(), samples.end(), distanceKm,
                                        [](const ProfileSample& s, double d) { return s.distanceKm < d; });
    if (after == samples.begin()) return 0;
    if (after == samples.end()) return samples.size() - 1;
    const auto before = after - 1;
    return std::size_t((distanceKm - before->distanceKm <= after->distanceKm - distanceKm ? before : after) -
                       samples.begin());
}

}  // namespace

QString layerValueText(globe::SurfaceLayer layer, double value) {
    // Elevation shows whole metres, and the other layers one decimal.
    const int decimals = layer == globe::SurfaceLayer::elevation ? 0 : 1;
    QString number = QString::number(std::fabs(value), 'f', decimals);
    // −0 and values that round to zero read as 0.
    if (value < 0 && number.contains(QRegularExpression(QStringLiteral("[1-9]")))) number.prepend(QChar(0x2212));
    return number + QLatin1Char(' ') + QLatin1String(unitOf(layer));
}

ProfilePlot::ProfilePlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("profilePlot"));
    // Tracking delivers moves with no button held, which hovering needs.
    setMouseTracking(true);
    // paintEvent fills the whole rect first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProfilePlot::setProfile(PathProfile profile) {
    profile_ = std::move(profile);
    // A mark from the previous profile may not fall on the new one.
    marked_.reset();
    update();
}

void ProfilePlot::setLayer(globe::SurfaceLayer layer) {
    layer_ = layer;
    update();
}

void ProfilePlot::markDistance(std::optional<double> distanceKm) {
    marked_ = distanceKm;
    update();
}

QRectF ProfilePlot::plotArea() const {
    // Each side is kept at least one pixel, so the conversions never divide by zero on a tiny
    // widget.
    return QRectF(LEFT, TOP, std::max(1.0, width() - LEFT - RIGHT), std::max(1.0, height() - TOP - BOTTOM));
}

double ProfilePlot::xOfDistance(double distanceKm) const {
    const QRectF area = plotArea();
    // A zero-length or NaN total puts every x at the left edge. Otherwise, for a 200 px wide area
    // and a 100 km path, 25 km maps to 72 + 50 = 122.
    if (!(profile_.totalKm > 0)) return area.left();
    return area.left() + std::clamp(distanceKm / profile_.totalKm, 0.0, 1.0) * area.width();
}

double ProfilePlot::distanceAtX(double x) const {
    const QRectF area = plotArea();
    return std::clamp((x - area.left()) / area.width(), 0.0, 1.0) * profile_.totalKm;
}

void ProfilePlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = palette().color(QPalette::Text);
    const QColor faint = palette().color(QPalette::Mid);
    const QColor line = palette().color(QPalette::Highlight);
    const QRectF area = plotArea();
    const std::vector<ProfileSample>& samples = profile_.samples;
    painter.setPen(faint);
    painter.drawRect(area);
    if (samples.empty()) {
        painter.setPen(text);
        painter.drawText(area, Qt::AlignCenter, tr("No path"));
        return;
    }
    const LayerSummary& summary = profile_.summary(layer_);
    double low = summary.minimum, high = summary.maximum;
    // Each side gets 6% of the range as padding. For example, −100 to 400 becomes −130 to 430. A
    // flat layer gets ±1 instead, so high − low is never zero in yOf.
    const double margin = high > low ? (high - low) * 0.06 : 1;
    low -= margin;
    high += margin;
    const auto yOf = [&](double value) { return area.bottom() - (value - low) / (high - low) * area.height(); };

    // Distances along the bottom: round steps, about a hundred pixels apart.
    const QFontMetricsF metrics(font());
    painter.setPen(text);
    // Ticks are drawn only when scaleBarFor yields a step for the km per pixel and the path has
    // length.
    if (const auto step = scaleBarFor(profile_.totalKm / area.width(), 110); step && profile_.totalKm > 0) {
        // The small tolerance keeps a last tick that lands on the end from being lost to summed
        // rounding.
        for (double d = 0; d <= profile_.totalKm * (1 + 1e-9); d += step->lengthKm) {
            const double x = xOfDistance(d);
            painter.setPen(faint);
            painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 4));
            painter.setPen(text);
            // Steps under 1 km need a decimal to tell their labels apart.
            const QString label = d == 0 ? QStringLiteral("0 km") : QString::number(d, 'f', step->lengthKm < 1 ? 1 : 0);
            painter.drawText(QRectF(x - 50, area.bottom() + 4, 100, BOTTOM - 4), Qt::AlignHCenter | Qt::AlignTop, label);
        }
    }
    // The layer's extremes at the side.
    for (const double value : {summary.maximum, summary.minimum}) {
        const double y = yOf(value);
        painter.setPen(text);
        painter.drawText(QRectF(0, y - metrics.height() / 2, LEFT - 6, metrics.height()), Qt::AlignRight | Qt::AlignVCenter,
                         layerValueText(layer_, value));
        painter.setPen(QPen(faint, 1, Qt::DotLine));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    // Where each segment ends (the last is the path's end, the plot's edge).
    painter.setPen(QPen(faint, 1, Qt::DashLine));
    // The last end is skipped because it lies on the plot's right edge.
    for (std::size_t i = 0; i + 1 < profile_.segmentEndsKm.size(); ++i) {
        const double x = xOfDistance(profile_.segmentEndsKm[i]);
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    // A polyline, not a path: the raster engine strokes it several times faster, which a dragged
    // point repaints on every move.
    QPolygonF curve;
    curve.reserve(qsizetype(samples.size()));
    for (const ProfileSample& sample : samples) curve << QPointF(xOfDistance(sample.distanceKm), yOf(sample.value(layer_)));
    painter.setPen(QPen(line, 2, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    painter.drawPolyline(curve);

    if (marked_) {
        // A distance from hovering the path can fall between samples, so the mark snaps to the
        // nearest sample to sit on the curve.
        const ProfileSample& s = samples[nearestSample(samples, *marked_)];
        const QPointF p(xOfDistance(s.distanceKm), yOf(s.value(layer_)));
        painter.setPen(QPen(text, 1));
        painter.drawLine(QPointF(p.x(), area.top()), QPointF(p.x(), area.bottom()));
        painter.setBrush(line);
        painter.drawEllipse(p, 4, 4);
        const QString label = QStringLiteral("%1 km · %2").arg(QString::number(s.distanceKm, 'f', 1),
                                                                layerValueText(layer_, s.value(layer_)));
        const double labelWidth = metrics.horizontalAdvance(label) + 8;
        // The label is centred over the point but kept within the plot area's width.
        const double left = std::clamp(p.x() - labelWidth / 2, area.left(), area.right() - labelWidth);
        painter.drawText(QRectF(left, 2, labelWidth, TOP - 4), Qt::AlignCenter, label);
    }
}

void ProfilePlot::mouseMoveEvent(QMouseEvent* event) {
    // The live region is the area grown by 4 px at the sides and bottom and up through the label
    // strip. Outside it, the mark is cleared and hoverLeft is emitted once, not on every move.
    if (profile_.samples.empty() || !plotArea().adjusted(-4, -TOP, 4, 4).contains(event->position())) {
        if (marked_) {
            markDistance(std::nullopt);
            Q_EMIT hoverLeft();
        }
        return;
    }
    const std::size_t index = nearestSample(profile_.samples, distanceAtX(event->position().x()));
    // The sample's own distance is marked, so the line sits on a sample, not at the pointer.
    markDistance(profile_.samples[index].distanceKm);
    Q_EMIT sampleHovered(index);
}

void ProfilePlot::leaveEvent(QEvent*) {
    // This clears and emits even when nothing was marked.
    markDistance(std::nullopt);
    Q_EMIT hoverLeft();
}

}  // namespace measure
