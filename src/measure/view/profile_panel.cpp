/*
 * Builds the panel's widgets and keeps their text in step with the path. setMeasurement fills the
 * measures line, and setProfile hands the profile to the plot. Each of them enables its export
 * button from whether there is anything to export. The layer choice stores each SurfaceLayer as
 * item data, and changing it switches the plot's layer and rewrites the summary line. The summary
 * is always read from the plot's own profile and layer, so it describes what the plot shows. The
 * three buttons and Escape only emit signals, and the owner decides what they do.
 */
#include "measure/view/profile_panel.h"

#include <cmath>

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "measure/view/profile_plot.h"

namespace measure {

ProfilePanel::ProfilePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("profilePanel"));
    layers_ = new QComboBox(this);
    layers_->setObjectName(QStringLiteral("profileLayer"));
    layers_->setAccessibleName(tr("Layer"));
    // Each item's data is the layer enum as an int, turned back into a SurfaceLayer when the
    // choice changes. The first item, elevation, is current from the start.
    layers_->addItem(tr("Elevation"), int(globe::SurfaceLayer::elevation));
    layers_->addItem(tr("Free-air gravity"), int(globe::SurfaceLayer::freeAirGravity));
    layers_->addItem(tr("Bouguer gravity"), int(globe::SurfaceLayer::bouguerGravity));
    layers_->addItem(tr("Radial crustal field"), int(globe::SurfaceLayer::radialField));
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("profileSummary"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    plot_ = new ProfilePlot(this);
    measures_ = new QLabel(this);
    measures_->setObjectName(QStringLiteral("pathMeasures"));
    measures_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    measures_->setWordWrap(true);
    exportProfile_ = new QPushButton(tr("Export Profile…"), this);
    exportProfile_->setObjectName(QStringLiteral("exportProfile"));
    exportPath_ = new QPushButton(tr("Export Path…"), this);
    exportPath_->setObjectName(QStringLiteral("exportPath"));
    done_ = new QPushButton(tr("Done"), this);
    done_->setObjectName(QStringLiteral("measureDone"));
    done_->setToolTip(tr("Stop measuring (Escape)"));
    connect(exportProfile_, &QPushButton::clicked, this, &ProfilePanel::exportProfileRequested);
    connect(exportPath_, &QPushButton::clicked, this, &ProfilePanel::exportPathRequested);
    connect(done_, &QPushButton::clicked, this, &ProfilePanel::doneRequested);

    // The measures line stretches beside the buttons. The summary stretches beside the layer
    // choice, and the plot takes the height left over.
    auto* header = new QHBoxLayout;
    header->addWidget(measures_, 1);
    header->addWidget(exportProfile_);
    header->addWidget(exportPath_);
    header->addWidget(done_);
    auto* top = new QHBoxLayout;
    top->addWidget(layers_);
    top->addWidget(summary_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addLayout(header);
    layout->addLayout(top);
    layout->addWidget(plot_, 1);

    // Summaries are kept for every layer, so switching needs no new profile, only a new summary
    // line and a repaint.
    connect(layers_, &QComboBox::currentIndexChanged, this, [this] {
        plot_->setLayer(globe::SurfaceLayer(layers_->currentData().toInt()));
        showSummary();
    });
}

void ProfilePanel::setProfile(PathProfile profile) {
    // Read before the profile is moved into the plot, because the local copy is empty afterwards.
    exportProfile_->setEnabled(!profile.samples.empty());
    plot_->setProfile(std::move(profile));
    // The summary reads the plot's copy, the only one left after the move.
    showSummary();
}

QString ProfilePanel::summaryText(const PathProfile& profile, globe::SurfaceLayer layer) {
    // With no samples, the summary line is empty rather than showing figures.
    if (profile.samples.empty()) return {};
    const LayerSummary& s = profile.summary(layer);
    // Each figure is formatted in the layer's unit by layerValueText, and the total length gets
    // one decimal. For example, an elevation minimum of −4333.2 reads "−4333 m".
    return tr("Min %1 · Max %2 · Mean %3 · Ascent %4 · Descent %5 · %6 km")
        .arg(layerValueText(layer, s.minimum), layerValueText(layer, s.maximum), layerValueText(layer, s.mean),
             layerValueText(layer, s.ascent), layerValueText(layer, s.descent),
             QString::number(profile.totalKm, 'f', 1));
}

void ProfilePanel::setMeasurement(const PathMeasurement& measurement)
{
    measures_->setText(measuresText(measurement));
    // Enabled when there is at least one segment.
    exportPath_->setEnabled(!measurement.segments.empty());
}

QString ProfilePanel::measuresText(const PathMeasurement& measurement)
{
    const auto km = [](double value) { return QString::number(value, 'f', 1) + QStringLiteral(" km"); };
    const auto degrees = [](double value) {
        // A non-finite azimuth shows as a dash instead of a number with a degree sign.
        return std::isfinite(value) ? QString::number(value, 'f', 1) + QChar(0x00B0) : QStringLiteral("–");
    };
    QStringList segments;
    for (const GeodesicSegment& segment : measurement.segments) {
        segments << tr("%1 (%2→%3)").arg(km(segment.lengthKm), degrees(segment.initialAzimuth),
                                          degrees(segment.finalAzimuth));
    }
    // No segments gives the prompt, one segment the singular wording, and more a count. For
    // example, segments of 1234.5 and 80.2 km read "2 segments: 1234.5 km (45.0°→47.2°), 80.2 km
    // (…) · Total 1314.7 km".
    QString text = segments.isEmpty() ? tr("Click the globe to lay a path")
                                      : (segments.size() == 1 ? tr("1 segment: %1 · Total %2")
                                                              : QString::number(segments.size()) + tr(" segments: %1 · Total %2"))
                                            .arg(segments.join(QStringLiteral(", ")), km(measurement.totalKm));
    // Appended only when both the area and the perimeter are present. The area is rounded to whole
    // km².
    if (measurement.areaKm2 && measurement.perimeterKm) {
        text += tr(" · Area %1 km² · Perimeter %2")
                    .arg(QString::number(*measurement.areaKm2, 'f', 0), km(*measurement.perimeterKm));
    }
    return text;
}

void ProfilePanel::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is masked out, so Escape with only that flag still counts. Escape with any
    // other modifier goes on to the base class.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        Q_EMIT doneRequested();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProfilePanel::showSummary() { summary_->setText(summaryText(plot_->profile(), plot_->layer())); }

}  // namespace measure
