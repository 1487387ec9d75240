#include "marstime/mars_time_conversion.h"
#include "marstime/rover_labels.h"
#include "marstime/utc_calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace marstime {
namespace {

double utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return *utcInstant({year, month, day, hour, minute, static_cast<double>(second)});
}

using LabelFunction = SolLabel (*)(double);

struct Rover {
    const char* name;
    LabelFunction label;
};
const Rover ROVERS[] = {
    {"Opportunity", opportunityLabel},
    {"Curiosity", curiosityLabel},
    {"Perseverance", perseveranceLabel},
};

struct Expected {
    const char* sol;
    const char* time;
};

struct LabelCase {
    const char* name;
    double date;
    Expected opportunity, curiosity, perseverance;
};

// Cross-checked against an independent implementation of the same arithmetic.
const double OPPORTUNITY_EPOCH = utc(2004, 1, 24, 15, 8, 59);
const LabelCase LABEL_CASES[] = {
    {"2024-01-01: sols of four digits", utc(2024, 1, 1),
     {"7087", "13:12"}, {"4053", "23:23"}, {"1018", "19:23"}},
    {"Opportunity epoch is sol 001, 00:00", OPPORTUNITY_EPOCH,
     {"001", "00:00"}, {"-3033", "10:10"}, {"-6068", "06:10"}},
    {"Curiosity landing falls in sol 000", utc(2012, 8, 6, 5, 17, 57),
     {"3034", "04:52"}, {"000", "15:03"}, {"-3035", "11:03"}},
    {"Perseverance landing falls in sol 000", utc(2021, 2, 18, 20, 54, 52),
     {"6069", "09:53"}, {"3035", "20:03"}, {"000", "16:04"}},
    // Before the first sol: truncation toward zero keeps Opportunity on sol 001 for a sol
    // before its epoch with negative minutes; the others count down with a minus sign.
    {"an hour before the Opportunity epoch", OPPORTUNITY_EPOCH - 3600,
     {"001", "00:-58"}, {"-3033", "09:12"}, {"-6068", "05:12"}},
    {"a sol and a minute before the Opportunity epoch", OPPORTUNITY_EPOCH - 86400 * 1.027491252 - 60,
     {"000", "00:00"}, {"-3034", "10:09"}, {"-6069", "06:09"}},
    {"days before the Curiosity landing", utc(2012, 8, 1),
     {"3029", "02:55"}, {"-05", "13:06"}, {"-3040", "09:06"}},
    {"hours before the Perseverance landing", utc(2021, 2, 18),
     {"6068", "13:31"}, {"3034", "23:42"}, {"-01", "19:42"}},
    // The supported span: 64-bit sol counts, and before 1873 a negative Mars Sol Date whose
    // fmod keeps the sign, so the clock parts turn negative too ("%02d" of -4 is "-4").
    {"1800-01-01", utc(1800, 1, 1),
     {"-72537", "-10:-59"}, {"-75571", "00:-49"}, {"-78606", "-4:-49"}},
    {"3000-12-31T23:59:59Z", utc(3000, 12, 31, 23, 59, 59),
     {"354381", "23:47"}, {"351348", "09:58"}, {"348313", "05:58"}},
};

TEST(RoverLabels, ShowSolAndLocalTime) {
    testing::internal::CaptureStdout();  // 1800 lies before the leap-second table
    for (const auto& c : LABEL_CASES) {
        SCOPED_TRACE(c.name);
        const Expected expected[] = {c.opportunity, c.curiosity, c.perseverance};
        for (int i = 0; i < 3; ++i) {
            const SolLabel label = ROVERS[i].label(c.date);
            EXPECT_EQ(label.sol, expected[i].sol) << ROVERS[i].name;
            EXPECT_EQ(label.time, expected[i].time) << ROVERS[i].name;
        }
    }
    testing::internal::GetCapturedStdout();
}

long long solNumber(const SolLabel& label) { return std::stoll(label.sol); }

// The sol count and the clock must turn over together at each rover's local midnight.
TEST(RoverLabels, SolChangesExactlyAtLocalMidnight) {
    for (const Rover& rover : ROVERS) {
        for (double start : {utc(2021, 3, 1), utc(2024, 1, 1, 7), utc(2026, 6, 15, 19, 30)}) {
            SCOPED_TRACE(::testing::Message() << rover.name << " from " << formatIso8601(start));
            double low = start;
            double high = start + 1.03 * 86400;  // a sol is 88775 s: one midnight lies between
            const long long firstSol = solNumber(rover.label(low));
            ASSERT_EQ(solNumber(rover.label(high)), firstSol + 1);
            while (high - low > 1e-3) {
                const double middle = (low + high) / 2;
                (solNumber(rover.label(middle)) == firstSol ? low : high) = middle;
            }
            EXPECT_EQ(rover.label(low).time, "23:59");
            EXPECT_EQ(rover.label(high).time, "00:00");
            EXPECT_EQ(rover.label(high - 60).time, "23:59");
            EXPECT_EQ(rover.label(low + 60).time, "00:00");
        }
    }
}

TEST(RoverLabels, RoundTripThroughCuriosityLocalTime) {
    // The Curiosity time of the instant computed for a Curiosity time reads that time again.
    const struct {
        std::int64_t sol;
        int hours, minutes;
    } cases[] = {{0, 15, 3}, {1, 0, 1}, {1000, 12, 0}, {4053, 23, 23}, {5000, 6, 30}};
    for (const auto& c : cases) {
        const double date = MarsTimeConversion::getUTCTimeForMSL(c.sol, c.hours, c.minutes, 4.0);
        const SolLabel label = curiosityLabel(date);
        char sol[32], time[16];
        std::snprintf(sol, sizeof sol, "%03lld", static_cast<long long>(c.sol));
        std::snprintf(time, sizeof time, "%02d:%02d", c.hours, c.minutes);
        EXPECT_EQ(label.sol, sol);
        EXPECT_EQ(label.time, time);
    }
}

TEST(RoverLabels, EveryLabelHasAFreshRandomIdentifier) {
    std::set<platform::Uuid> ids;
    const double date = utc(2024, 1, 1);
    for (int i = 0; i < 100; ++i) {
        for (const Rover& rover : ROVERS) {
            const SolLabel label = rover.label(date);
            EXPECT_EQ(label.id.bytes()[6] >> 4, 4);       // version 4: random
            EXPECT_EQ(label.id.bytes()[8] & 0xC0, 0x80);  // RFC 4122 variant
            ids.insert(label.id);
        }
    }
    EXPECT_EQ(ids.size(), 300u);
    EXPECT_FALSE(opportunityLabel(date).id.isNil());
}

TEST(RoverLabelsDeathTest, AnInstantThatIsNotFiniteStopsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Rover& rover : ROVERS) {
        for (double date : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
            EXPECT_DEATH(rover.label(date), "non-finite") << rover.name << " " << date;
        }
    }
}

}  // namespace
}  // namespace marstime
