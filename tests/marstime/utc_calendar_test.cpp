/*
 * Tests converting proleptic Gregorian UTC fields to seconds since 1970 and back to text. Valid
 * fields map to exact instants, and out-of-range fields give an empty optional. Formatting floors
 * fractional seconds, and values with no calendar date print as plain numbers.
 */
#include "marstime/utc_calendar.h"

#include <gtest/gtest.h>

namespace marstime {
namespace {

TEST(UtcCalendar, BuildsInstantsFromProlepticGregorianFields) {
    const std::pair<UtcFields, double> cases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0},
        {{2004, 1, 24, 15, 8, 59}, 1074956939},
        {{2000, 2, 29, 12, 0, 0.5}, 951825600.5},       // leap year
        {{1800, 1, 1, 0, 0, 0}, -5364662400},           // before 1970
        {{3000, 12, 31, 23, 59, 59}, 32535215999},
        {{2016, 12, 31, 23, 59, 60}, 1483228800},       // leap second folds onto the next
    };
    // Worked case: 2004-01-24 lies 34×365 + 8 leap days + 23 = 12441 days after 1970-01-01. That
    // gives 12441×86400 + 54539 s = 1074956939.
    for (const auto& [fields, expected] : cases) EXPECT_EQ(utcInstant(fields), expected) << expected;
}

TEST(UtcCalendar, RejectsFieldsOutOfRange) {
    const UtcFields cases[] = {
        {2023, 2, 29, 0, 0, 0},  {1900, 2, 29, 0, 0, 0}, {2024, 4, 31, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0},  {2024, 0, 1, 0, 0, 0},  {2024, 1, 0, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0},  {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 61},
        {2024, 1, 1, 0, 0, -1},  {40000, 1, 1, 0, 0, 0},
    };
    // Second 60 is accepted but 61 and −1 are not. 1900 is refused as a century year that is not a
    // leap year.
    for (const auto& f : cases) {
        EXPECT_FALSE(utcInstant(f)) << f.year << '-' << f.month << '-' << f.day << ' ' << f.hour
                                    << ':' << f.minute << ':' << f.second;
    }
}

TEST(UtcCalendar, FormatsInstantsWithSecondsFloored) {
    struct Case {
        double date;
        const char* withOffset;
        const char* iso;
    } cases[] = {
        {0, "1970-01-01 00:00:00 +0000", "1970-01-01T00:00:00Z"},
        {1344230276.9, "2012-08-06 05:17:56 +0000", "2012-08-06T05:17:56Z"},
        {-0.25, "1969-12-31 23:59:59 +0000", "1969-12-31T23:59:59Z"},
        {-5364662400, "1800-01-01 00:00:00 +0000", "1800-01-01T00:00:00Z"},
    };
    for (const auto& c : cases) {
        // Floors rather than truncates: −0.25 shows 23:59:59 of the day before, and .9 of a second
        // is dropped.
        EXPECT_EQ(formatUtcWithOffset(c.date), c.withOffset);
        EXPECT_EQ(formatIso8601(c.date), c.iso);
    }
    // Outside the calendar there is no date to show, only the number; nothing crashes.
    EXPECT_EQ(formatIso8601(1e300), "1e+300");
    EXPECT_EQ(formatUtcWithOffset(std::numeric_limits<double>::quiet_NaN()), "nan");
}

}  // namespace
}  // namespace marstime
