#pragma once
// The inspector's page for a rover landing site: the rover, the site's name, the landing date,
// the position, the mission's end for a rover no longer at work, the rover's sol (counted from
// landing) and local time now and whether the Sun is up there now. The clock lines follow the
// time while the page is shown (once a minute).

#include <optional>

#include <QWidget>

#include "catalogue/rover_site.h"

class QLabel;
class QTimer;

namespace ui {

class RoverSitePage final : public QWidget {
    Q_OBJECT
public:
    explicit RoverSitePage(QWidget* parent = nullptr);

    // The site shown; none leaves the page blank.
    void setSite(const std::optional<RoverSite>& site);
    const std::optional<RoverSite>& site() const { return site_; }

    // Recomputes the clock lines for the instant (seconds since 1970); the page calls it with now.
    void showClockAt(double instant);

    QLabel* rover() const { return rover_; }
    QLabel* siteName() const { return siteName_; }
    QLabel* landing() const { return landing_; }
    QLabel* position() const { return position_; }
    QLabel* missionEnd() const { return missionEnd_; }  // empty while the mission goes on
    QLabel* clock() const { return clock_; }
    QLabel* daylight() const { return daylight_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<RoverSite> site_;
    QLabel* rover_;
    QLabel* siteName_;
    QLabel* landing_;
    QLabel* position_;
    QLabel* missionEnd_;
    QLabel* clock_;
    QLabel* daylight_;
    QTimer* minute_;
};

}  // namespace ui
