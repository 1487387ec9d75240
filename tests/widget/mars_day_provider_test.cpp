// The timeline provider: instants, configuration copying, placeholder and snapshot.

#include "fake_clock.h"
#include "widget/mars_day_provider.h"

#include <gtest/gtest.h>

namespace widget {
namespace {

using platform::widgetkit::Timeline;
using platform::widgetkit::TimelineProviderContext;
using platform::widgetkit::TimelineReloadPolicy;
using widget_test::FakeClock;

// Checks that getTimeline calls its completion exactly once, and synchronously, since result is
// captured by reference and read right after.
Timeline<SimpleEntry> timelineFor(const MarsDayProvider& provider, const MarsDayConfigurationIntent& intent) {
    int calls = 0;
    Timeline<SimpleEntry> result;
    provider.getTimeline(intent, TimelineProviderContext{}, [&](Timeline<SimpleEntry> t) {
        ++calls;
        result = std::move(t);
    });
    EXPECT_EQ(calls, 1);
    return result;
}

TEST(MarsDayProvider, TimelineHasFiveEntriesAMinuteApartFromTheRequestInstant) {
    // The fractional seconds show that entries start at the request instant exactly, with no
    // rounding to a minute.
    FakeClock clock(widget_test::kNewYear2024 + 12.345);
    const MarsDayProvider provider(clock);
    MarsDayConfigurationIntent intent;
    intent.setRover(Rover::opportunity);
    intent.setBgColor(BackgroundColor::orange);

    const auto timeline = timelineFor(provider, intent);
    ASSERT_EQ(timeline.entries.size(), 5u);
    EXPECT_EQ(timeline.policy, TimelineReloadPolicy::atEnd());
    for (std::size_t i = 0; i < timeline.entries.size(); ++i) {
        // Entry i falls at now + 60·i, so the last of the five is 240 seconds after the first.
        EXPECT_EQ(timeline.entries[i], (SimpleEntry{clock.now() + 60.0 * i, BackgroundColor::orange, Rover::opportunity}));
    }
}

TEST(MarsDayProvider, UnsetConfigurationIsCopiedAsZero) {
    FakeClock clock(widget_test::kNewYear2024);
    // A default intent has nothing set, so every entry carries the zero-valued unspecified
    // choices.
    const auto timeline = timelineFor(MarsDayProvider(clock), MarsDayConfigurationIntent());
    for (const auto& entry : timeline.entries) {
        EXPECT_EQ(entry.rover, Rover::unspecified);
        EXPECT_EQ(entry.bgColor, BackgroundColor::unspecified);
    }
}

TEST(MarsDayProvider, PlaceholderAndSnapshotShowPerseveranceOnTheSystemBackgroundWhateverTheConfiguration) {
    FakeClock clock(widget_test::kNewYear2024 + 99);
    const MarsDayProvider provider(clock);
    const SimpleEntry expected{clock.now(), BackgroundColor::background, Rover::perseverance};
    // The placeholder uses the clock's current instant and fixed choices.
    EXPECT_EQ(provider.placeholder(TimelineProviderContext{}), expected);

    MarsDayConfigurationIntent intent;
    intent.setRover(Rover::curiosity);
    intent.setBgColor(BackgroundColor::red);
    int calls = 0;
    // The snapshot ignores the configured curiosity and red.
    provider.getSnapshot(intent, TimelineProviderContext{}, [&](SimpleEntry entry) {
        ++calls;
        EXPECT_EQ(entry, expected);
    });
    EXPECT_EQ(calls, 1);
}

TEST(MarsDayProvider, ChangingTheConfigurationAffectsOnlyLaterTimelines) {
    FakeClock clock(widget_test::kNewYear2024);
    const MarsDayProvider provider(clock);
    MarsDayConfigurationIntent intent;
    intent.setRover(Rover::curiosity);
    const auto before = timelineFor(provider, intent);
    // The intent is read when getTimeline is called, so changing it afterwards must leave the
    // earlier timeline as it was.
    intent.setRover(Rover::opportunity);
    clock.advance(300);
    const auto after = timelineFor(provider, intent);
    EXPECT_EQ(before.entries.back().rover, Rover::curiosity);
    EXPECT_EQ(after.entries.front().rover, Rover::opportunity);
    // After advancing 300 seconds the new timeline begins at the new instant, 300 seconds past the
    // start.
    EXPECT_EQ(after.entries.front().date, widget_test::kNewYear2024 + 300);
}

}  // namespace
}  // namespace widget
