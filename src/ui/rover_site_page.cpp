/*
 * Builds a column of word-wrapped, selectable labels for one rover site and fills them in setSite,
 * while showClockAt recomputes the clock and daylight lines. A one-minute timer calls showClockAt
 * with the current time. The timer starts on show and stops on hide, so a hidden page does no
 * timed work. Clearing the site blanks every label, and showClockAt does nothing while no site is
 * set.
 */
#include "ui/rover_site_page.h"

#include <QDateTime>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "globe/rover_site_clock.h"
#include "globe/surface_readout.h"
#include "platform/ui/layout_metrics.h"
#include "platform/ui/text_style.h"
#include "ui/shared_colors.h"

namespace ui {
namespace {

// Milliseconds since the epoch divided by 1000 give the seconds that showClockAt expects.
double nowInstant() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

// Creates a label owned by parent and appends it to layout, so the order of calls fixes the order
// of the lines.
QLabel* line(QWidget* parent, QVBoxLayout* layout)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    return label;
}

}  // namespace

RoverSitePage::RoverSitePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("roverSitePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(platform::ui::defaultSpacing);
    rover_ = line(this, layout);
    rover_->setFont(platform::ui::font(platform::ui::TextStyle::title2, font(), true));
    siteName_ = line(this, layout);
    siteName_->setFont(platform::ui::font(platform::ui::TextStyle::body, font(), true));
    landing_ = line(this, layout);
    position_ = line(this, layout);
    missionEnd_ = line(this, layout);
    clock_ = line(this, layout);
    daylight_ = line(this, layout);
    // Only the landing and position lines take the secondary colour, set on each label's own
    // palette.
    for (QLabel* secondary : {landing_, position_}) {
        QPalette palette = secondary->palette();
        palette.setColor(QPalette::WindowText, sharedColor(SharedColor::secondaryLabel, palette));
        secondary->setPalette(palette);
    }
    // The stretch keeps the lines packed at the top when the page is taller than they need.
    layout->addStretch(1);

    minute_ = new QTimer(this);
    minute_->setInterval(60 * 1000);
    // The timer is not started here. showEvent starts it, so the first update comes at once on
    // show and the rest follow a minute apart.
    connect(minute_, &QTimer::timeout, this, [this] { showClockAt(nowInstant()); });
}

void RoverSitePage::setSite(const std::optional<RoverSite>& site)
{
    site_ = site;
    if (!site_) {
        for (QLabel* label : {rover_, siteName_, landing_, position_, missionEnd_, clock_, daylight_}) label->clear();
        return;
    }
    rover_->setText(QString::fromStdString(site_->rover));
    siteName_->setText(QString::fromStdString(site_->siteName));
    // landingInstant is truncated to whole seconds and shown in UTC, whatever the local time zone.
    const QDateTime landed = QDateTime::fromSecsSinceEpoch(qint64(site_->landingInstant), Qt::UTC);
    landing_->setText(tr("Landed %1 UTC").arg(landed.toString(QStringLiteral("d MMMM yyyy, HH:mm"))));
    position_->setText(QString::fromStdString(globe::positionText(site_->latitudeDeg, site_->eastLongitudeDeg)));
    // For a rover with no recorded end the line is hidden, so it takes no room in the layout.
    if (const std::optional<globe::MissionEnd> end = globe::missionEnd(site_->rover)) {
        missionEnd_->setText(tr("Mission ended %1 (last contact %2).")
                                 .arg(QString::fromStdString(end->declared), QString::fromStdString(end->lastContact)));
        missionEnd_->show();
    } else {
        missionEnd_->clear();
        missionEnd_->hide();
    }
    // The clock lines are refreshed at once rather than at the next timer tick.
    showClockAt(nowInstant());
}

void RoverSitePage::showClockAt(double instant)
{
    if (!site_) return;
    // When the rover has no sol label, the clock line is left empty but the daylight line is still
    // set.
    if (const auto label = globe::roverSolLabel(site_->rover, instant)) {
        // The count runs from landing, also for a rover whose mission has ended.
        clock_->setText(tr("Today: Sol %1 since landing, %2 local time")
                            .arg(QString::fromStdString(label->sol), QString::fromStdString(label->time)));
    } else {
        clock_->clear();
    }
    daylight_->setText(globe::sunIsUp(*site_, instant) ? tr("The Sun is up at the site now.")
                                                       : tr("It is night at the site now."));
}

void RoverSitePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    showClockAt(nowInstant());
    // Starting a running timer restarts its interval, so repeated shows keep one tick per minute.
    minute_->start();
}

void RoverSitePage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    minute_->stop();
}

}  // namespace ui
