// The host's scheduling: entries shown when their date comes, new timelines at the end,
// pauses, clock steps. Time is simulated.

#include "fake_clock.h"
#include "platform/widgetkit/timeline_player.h"
#include "widget/mars_day.h"
#include "widget/mars_day_entry_view.h"

#include <gtest/gtest.h>

#include <random>

namespace platform::widgetkit {
namespace {

using widget_test::FakeClock;
using widget_test::FakeTimer;

struct Shown {
    double at;    // clock time when shown
    double date;  // the entry's date
    std::string text;  // what the entry's view says
};

class TimelinePlayerTest : public ::testing::Test {
protected:
    TimelinePlayerTest()
        : clock_(widget_test::kNewYear2024 + 0.25),
          marsDay_(std::make_shared<widget::WidgetImages>(""), &clock_),
          configuration_(marsDay_.body()),
          player_(
              clock_, timer_, [this] { return configuration_->timeline(parameters_, TimelineProviderContext{}); },
              [this](const ViewTimelineEntry& e) {
                  shown_.push_back({clock_.now(), e.date, e.view->text({}).toStdString()});
              }) {}

    // Runs the timer until `until`, each wake-up late by `lateness()` seconds.
    template <typename Lateness>
    void runUntil(double until, Lateness lateness) {
        while (timer_.pending && *timer_.pending <= until) {
            clock_.set(std::max(clock_.now(), *timer_.pending + lateness()));
            player_.wake();
        }
    }

    FakeClock clock_;
    FakeTimer timer_;
    widget::MarsDay marsDay_;
    std::shared_ptr<WidgetConfiguration> configuration_;
    IntentArchive parameters_{{"rover", 2}};
    std::vector<Shown> shown_;
    TimelinePlayer player_;
};

TEST_F(TimelinePlayerTest, AWeekOfTimelinesShowsEveryMinuteOnceWithoutDrift) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> late(0.0, 0.050);  // timers fire up to 50 ms late
    const double start = clock_.now();
    const double week = 7 * 24 * 3600.0;

    player_.reload();
    runUntil(start + week, [&] { return late(random); });

    // One entry per minute, each shown once, in order.
    const auto minutes = static_cast<std::size_t>(week / 60);
    ASSERT_GE(shown_.size(), minutes - 2);
    ASSERT_LE(shown_.size(), minutes + 1);
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        SCOPED_TRACE(i);
        // Shown when its date came, never before, never a whole minute late.
        EXPECT_GE(shown_[i].at, shown_[i].date);
        EXPECT_LT(shown_[i].at - shown_[i].date, 0.051);
        if (i > 0) {
            const double step = shown_[i].date - shown_[i - 1].date;
            EXPECT_GE(step, 60.0);
            EXPECT_LT(step, 60.051);
        }
    }
    // No drift: a week on, the entry on screen is still at most a minute old.
    EXPECT_GT(shown_.back().date, start + week - 60.051);
    EXPECT_EQ(player_.timelinesRequested(), static_cast<int>((shown_.size() + 4) / 5));
}

TEST_F(TimelinePlayerTest, AWakeUpHoursLateShowsTheCurrentEntryOrAFreshTimeline) {
    player_.reload();
    ASSERT_EQ(shown_.size(), 1u);
    // Three minutes later (a suspended machine): skip straight to the fourth entry.
    clock_.advance(190);
    player_.wake();
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_.back().date, shown_.front().date + 180);
    // Hours later: the timeline is over, a new one starts now.
    clock_.advance(3 * 3600);
    player_.wake();
    EXPECT_EQ(shown_.back().date, clock_.now());
    EXPECT_EQ(player_.timelinesRequested(), 2);
}

TEST_F(TimelinePlayerTest, AnEarlyWakeUpOnlyWaitsAgain) {
    player_.reload();
    const double next = *timer_.pending;
    clock_.set(next - 0.5);
    player_.wake();
    EXPECT_EQ(shown_.size(), 1u);
    EXPECT_EQ(timer_.pending, next);
}

TEST_F(TimelinePlayerTest, PausedPlayersNeitherWakeNorShow) {
    player_.reload();
    player_.pause();
    EXPECT_FALSE(timer_.pending);
    clock_.advance(120);
    player_.wake();  // a stray wake-up while paused does nothing
    EXPECT_EQ(shown_.size(), 1u);
    player_.resume();
    EXPECT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_.back().date, shown_.front().date + 120);
    EXPECT_TRUE(timer_.pending);
}

TEST_F(TimelinePlayerTest, AClockSteppedBackAsksForANewTimeline) {
    player_.reload();
    clock_.advance(-3600);
    player_.wake();
    EXPECT_EQ(player_.timelinesRequested(), 2);
    EXPECT_EQ(shown_.back().date, clock_.now());
}

TEST_F(TimelinePlayerTest, ReloadAppliesANewConfigurationAtOnce) {
    player_.reload();
    clock_.advance(30);
    parameters_ = {{"rover", 1}};
    player_.reload();
    EXPECT_TRUE(shown_.front().text.starts_with("CURIOSITY")) << shown_.front().text;
    EXPECT_TRUE(shown_.back().text.starts_with("OPPORTUNITY")) << shown_.back().text;
    EXPECT_EQ(player_.timelinesRequested(), 2);
    EXPECT_EQ(shown_.back().date, clock_.now());
    EXPECT_EQ(*timer_.pending, clock_.now() + 60);
}

// A provider with other policies: "never" sleeps without a timer once the last entry is up;
// "after" asks again at its date, but never more than once a minute.
TEST(TimelinePlayer, HonoursNeverAndAfterPolicies) {
    FakeClock clock(1000);
    FakeTimer timer;
    ViewTimeline next;
    int shows = 0;
    TimelinePlayer player(clock, timer, [&] { return next; }, [&](const ViewTimelineEntry&) { ++shows; });

    next.entries = {{1000, nullptr}, {1030, nullptr}};
    next.policy = TimelineReloadPolicy::never();
    player.reload();
    EXPECT_EQ(timer.pending, 1030);
    clock.set(1030);
    player.wake();
    EXPECT_FALSE(timer.pending);
    EXPECT_EQ(shows, 2);

    next.entries = {{1030, nullptr}};
    next.policy = TimelineReloadPolicy::after(1040);
    player.reload();
    EXPECT_EQ(timer.pending, 1030 + TimelinePlayer::kMinimumReloadInterval);
}

}  // namespace
}  // namespace platform::widgetkit
