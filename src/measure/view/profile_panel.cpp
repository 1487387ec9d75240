#include "measure/view/profile_panel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "measure/view/profile_plot.h"

namespace measure {

ProfilePanel::ProfilePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("profilePanel"));
    layers_ = new QComboBox(this);
    layers_->setObjectName(QStringLiteral("profileLayer"));
    layers_->setAccessibleName(tr("Layer"));
    layers_->addItem(tr("Elevation"), int(globe::SurfaceLayer::elevation));
    layers_->addItem(tr("Free-air gravity"), int(globe::SurfaceLayer::freeAirGravity));
    layers_->addItem(tr("Bouguer gravity"), int(globe::SurfaceLayer::bouguerGravity));
    layers_->addItem(tr("Radial crustal field"), int(globe::SurfaceLayer::radialField));
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("profileSummary"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    plot_ = new ProfilePlot(this);

    auto* top = new QHBoxLayout;
    top->addWidget(layers_);
    top->addWidget(summary_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addLayout(top);
    layout->addWidget(plot_, 1);

    connect(layers_, &QComboBox::currentIndexChanged, this, [this] {
        plot_->setLayer(globe::SurfaceLayer(layers_->currentData().toInt()));
        showSummary();
    });
}

void ProfilePanel::setProfile(PathProfile profile) {
    plot_->setProfile(std::move(profile));
    showSummary();
}

QString ProfilePanel::summaryText(const PathProfile& profile, globe::SurfaceLayer layer) {
    if (profile.samples.empty()) return {};
    const LayerSummary& s = profile.summary(layer);
    return tr("Min %1 · Max %2 · Mean %3 · Ascent %4 · Descent %5 · %6 km")
        .arg(layerValueText(layer, s.minimum), layerValueText(layer, s.maximum), layerValueText(layer, s.mean),
             layerValueText(layer, s.ascent), layerValueText(layer, s.descent),
             QString::number(profile.totalKm, 'f', 1));
}

void ProfilePanel::showSummary() { summary_->setText(summaryText(plot_->profile(), plot_->layer())); }

}  // namespace measure
