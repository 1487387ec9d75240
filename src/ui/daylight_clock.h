#pragma once
// The instant the globe's daylight shows, and where the Sun stands then.
//
// It follows now (the system clock), moving on at each whole minute while its timer runs, or
// holds an instant the user chose (typed, or stepped by sols and Mars hours) until told to
// follow now again. The timer runs only while `setRunning(true)`: the view running it says so
// while daylight is on and its window is shown, so a hidden window costs nothing; on running
// again it catches up with now at once.
//
// Instants are seconds since 1970-01-01T00:00:00Z, within the years 1961 to 3000 (the leap
// second table begins in 1961).

#include <functional>

#include <QObject>
#include <QTimer>

#include "marstime/sun_position.h"

namespace ui {

class DaylightClock final : public QObject {
    Q_OBJECT
public:
    // `now` reads the current instant; the system clock when null (tests pass their own).
    explicit DaylightClock(std::function<double()> now = nullptr, QObject* parent = nullptr);

    static constexpr double solSeconds = 88775.244147;         // one sol, Earth seconds
    static constexpr double marsHourSeconds = solSeconds / 24;  // one Mars hour, Earth seconds
    static const double firstInstant;                           // 1961-01-01T00:00:00Z
    static const double endInstant;                             // 3001-01-01T00:00:00Z, excluded

    double instant() const { return instant_; }
    bool followsNow() const { return followsNow_; }
    // The Sun's position at instant().
    const marstime::SunPosition& sun() const { return sun_; }

    // Holds `instant` (limited to the supported years) and stops following now.
    void setInstant(double instant);
    // Holds instant() + seconds.
    void stepBy(double seconds);
    // Follows now again.
    void followNow();

    // Whether the minute timer may run (it runs only while following now).
    void setRunning(bool running);
    bool isRunning() const { return running_; }
    bool timerActive() const { return timer_.isActive(); }

Q_SIGNALS:
    // instant(), followsNow() or sun() changed.
    void instantChanged();

private:
    void update(double instant, bool followsNow);
    void tick();
    void schedule();

    std::function<double()> now_;
    QTimer timer_;
    double instant_ = 0;
    bool followsNow_ = true;
    bool running_ = false;
    marstime::SunPosition sun_;
};

}  // namespace ui
