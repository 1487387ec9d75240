/*
 * Keeps the daylight instant and the Sun's position at it, either tracking the injected now
 * function or holding a chosen instant. Every change goes through update, which clamps the
 * instant, recomputes the Sun and signals when the instant or mode differed. schedule arms the
 * single-shot timer only while running and following now, and tick re-reads now and re-arms it.
 */
#include "ui/daylight_clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "marstime/mars_time_conversion.h"
#include "marstime/utc_calendar.h"

namespace ui {

namespace {

double systemNow()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

const double DaylightClock::firstInstant = *marstime::utcInstant({1961, 1, 1, 0, 0, 0});
const double DaylightClock::endInstant = *marstime::utcInstant({3001, 1, 1, 0, 0, 0});

DaylightClock::DaylightClock(std::function<double()> now, QObject* parent)
    : QObject(parent), now_(now ? std::move(now) : systemNow)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &DaylightClock::tick);
    update(now_(), true);
}

void DaylightClock::setInstant(double instant)
{
    if (!std::isfinite(instant)) return;
    // Non-finite input is ignored. The upper bound is the largest double below endInstant, which
    // keeps the held instant short of the excluded end.
    update(std::clamp(instant, firstInstant, std::nextafter(endInstant, firstInstant)), false);
    schedule();
}

void DaylightClock::stepBy(double seconds) { setInstant(instant_ + seconds); }

void DaylightClock::followNow()
{
    update(now_(), true);
    schedule();
}

void DaylightClock::setRunning(bool running)
{
    if (running == running_) return;
    running_ = running;
    // Minutes may have passed while stopped.
    if (running_ && followsNow_) update(now_(), true);
    schedule();
}

void DaylightClock::tick()
{
    if (followsNow_) update(now_(), true);
    schedule();
}

void DaylightClock::schedule()
{
    if (!running_ || !followsNow_) {
        timer_.stop();
        return;
    }
    // To just past the next whole minute, so that the minute shown is the minute it is.
    const double intoMinute = std::fmod(now_(), 60.0);
    // fmod keeps the sign, so before 1970 a remainder of −10 becomes 50. At 45.3 seconds into a
    // minute, the wait is 14.7 s and the timer starts at 14700 + 20 ms, so the tick lands after
    // the minute turns.
    const double wait = 60.0 - (intoMinute < 0 ? intoMinute + 60 : intoMinute);
    timer_.start(static_cast<int>(std::ceil(wait * 1000)) + 20);
}

void DaylightClock::update(double instant, bool followsNow)
{
    const bool changed = instant != instant_ || followsNow != followsNow_;
    // followNow and tick pass now_() straight in, so a system clock outside the supported years is
    // clamped here as well.
    instant_ = std::clamp(instant, firstInstant, std::nextafter(endInstant, firstInstant));
    followsNow_ = followsNow;
    // The Sun's position does not depend on the longitude the Mars time is asked for.
    sun_ = marstime::sunPosition(marstime::MarsTimeConversion::getMarsTime(instant_, 0));
    if (changed) Q_EMIT instantChanged();
}

}  // namespace ui
