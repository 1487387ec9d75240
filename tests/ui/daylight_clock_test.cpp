// The daylight's clock: following now minute by minute only while it may run, and holding a
// chosen instant within the supported years.

#include "ui/daylight_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "marstime/mars_time_conversion.h"
#include "marstime/utc_calendar.h"

namespace {

using ui::DaylightClock;

// A clock that starts at `start` and runs at the real rate.
struct FakeNow {
    double start;
    QElapsedTimer elapsed;
    explicit FakeNow(double s) : start(s) { elapsed.start(); }
    double operator()() const { return start + elapsed.elapsed() / 1000.0; }
};

TEST(DaylightClock, FollowsNowAndMovesOnAtTheNextWholeMinuteOnlyWhileRunning)
{
    // 0.3 s before a whole minute.
    auto now = std::make_shared<FakeNow>(*marstime::utcInstant({2024, 1, 1, 0, 0, 59}) + 0.7);
    DaylightClock clock([now] { return (*now)(); });
    EXPECT_TRUE(clock.followsNow());
    EXPECT_NEAR(clock.instant(), now->start, 0.05);
    EXPECT_EQ(clock.sun(), marstime::sunPosition(marstime::MarsTimeConversion::getMarsTime(clock.instant(), 0)));
    // Not running: no timer, nothing moves.
    EXPECT_FALSE(clock.timerActive());
    QSignalSpy changes(&clock, &DaylightClock::instantChanged);
    QTest::qWait(500);
    EXPECT_EQ(changes.count(), 0);

    // Running: it catches up at once, then moves on just after the next whole minute.
    clock.setRunning(true);
    EXPECT_TRUE(clock.timerActive());
    EXPECT_NEAR(clock.instant(), (*now)(), 0.05);
    const int caughtUp = changes.count();
    now->start -= 0.5;  // now 0.3 s before the minute again, whatever the wait above took
    clock.setRunning(false);
    clock.setRunning(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() > caughtUp + 1; }, 2000));
    EXPECT_GE(clock.instant(), *marstime::utcInstant({2024, 1, 1, 0, 1, 0}));
    EXPECT_TRUE(clock.timerActive());  // for the minute after

    clock.setRunning(false);
    EXPECT_FALSE(clock.timerActive());
}

TEST(DaylightClock, HoldsAChosenInstantWithinTheSupportedYearsUntilToldToFollowNow)
{
    const double start = *marstime::utcInstant({2026, 12, 14, 5, 0, 0});
    DaylightClock clock([start] { return start; });
    clock.setRunning(true);
    QSignalSpy changes(&clock, &DaylightClock::instantChanged);

    const double chosen = *marstime::utcInstant({2012, 8, 6, 5, 17, 57});
    clock.setInstant(chosen);
    EXPECT_EQ(clock.instant(), chosen);
    EXPECT_FALSE(clock.followsNow());
    EXPECT_FALSE(clock.timerActive());  // a held instant needs no timer
    EXPECT_EQ(changes.count(), 1);
    clock.stepBy(DaylightClock::solSeconds);
    EXPECT_DOUBLE_EQ(clock.instant(), chosen + DaylightClock::solSeconds);

    // The years 1961 to 3000 hold; beyond them the instant stops at the edge; no number is no
    // instant.
    clock.setInstant(-1e12);
    EXPECT_EQ(clock.instant(), DaylightClock::firstInstant);
    clock.stepBy(-DaylightClock::solSeconds);
    EXPECT_EQ(clock.instant(), DaylightClock::firstInstant);
    clock.setInstant(1e15);
    EXPECT_LT(clock.instant(), DaylightClock::endInstant);
    EXPECT_GT(clock.instant(), DaylightClock::endInstant - 1);
    const double before = clock.instant();
    clock.setInstant(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(clock.instant(), before);
    clock.setInstant(std::numeric_limits<double>::infinity());
    EXPECT_EQ(clock.instant(), before);

    clock.followNow();
    EXPECT_TRUE(clock.followsNow());
    EXPECT_EQ(clock.instant(), start);
    EXPECT_TRUE(clock.timerActive());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
