/*
 * Checks the Mars time conversion against fixed values. It covers the full record of intermediate
 * and final quantities at three instants, and how local mean and true solar time follow longitude.
 * It also covers the tuple form against the record, the TAI-UTC table at each step and before its
 * start, the one-step 24-hour wrap, Julian dates both ways, and the inverse from a sol and local
 * mean solar time to UTC. Each instant is UTC seconds since 1970, built from calendar fields by
 * utcInstant.
 */
#include "marstime/mars_time_conversion.h"
#include "marstime/utc_calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace marstime {
namespace {

using C = MarsTimeConversion;

// The optional is dereferenced unchecked, which assumes utcInstant gives a value for every date
// these tests build, 1800 to 3000 included.
double utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return *utcInstant({year, month, day, hour, minute, static_cast<double>(second)});
}

// Expected values come from an independent implementation of the same algorithm (with the
// leap seconds of 2015 and 2016); the 2000 case matches the published Mars24 worked example.
struct MarsTimeCase {
    const char* name;
    double date;
    double westLongitude;
    MarsTime expected;
};

TEST(GetMarsTime, MatchesReferenceValues) {
    const MarsTimeCase cases[] = {
        {"2000-01-06, prime meridian", utc(2000, 1, 6), 0,
         {2451549.5, 64.184, 2451549.5007428704, 4.500742870382965, 21.745482654495234,
          272.7448620926069, 0.0014183213411180934, 4.44190791039441, 277.18677000300136,
          -5.187643964554426, 44795.99976299437, 23.994311864953488, 23.994311864953488,
          23.648468933983192}},
        {"Perseverance landing, Jezero", utc(2021, 2, 18, 20, 54, 52), 282.5674,
         {2459264.371435185, 69.184, 2459264.372235926, 7719.372235925868, 4064.498228599051,
          4315.633775519014, -0.005758439697707261, 10.013148530867, 4325.646924049881,
          -9.479003784611729, 52304.4544364902, 10.906475764932111, 16.068649098265443,
          15.43671551262466}},
        {"2024-01-01, prime meridian", utc(2024, 1, 1), 0,
         {2460310.5, 69.184, 2460310.500800741, 8765.500800740905, 4612.69130372985,
          4863.845314818983, 0.010826938703744205, -10.274670290752073, 4853.57064452823,
          9.66752370035718, 53322.593094876596, 14.234277038369328, 14.234277038369328,
          14.87877861839314}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MarsTime r = C::getMarsTime(c.date, c.westLongitude);
        const MarsTime& e = c.expected;
        // The tolerance is relative above 1 and absolute below. For msd ≈ 53322.59 the allowed
        // error is about 5.3e-5, while for pbs ≈ 0.0108 it is 1e-9.
        const auto near = [](double actual, double expected) {
            EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected)));
        };
        near(r.jdut, e.jdut);
        near(r.tt_utc_diff, e.tt_utc_diff);
        near(r.jdtt, e.jdtt);
        near(r.deltaJ2000, e.deltaJ2000);
        near(r.marsMeanAnomaly, e.marsMeanAnomaly);
        near(r.angleFictiousMeanSun, e.angleFictiousMeanSun);
        near(r.pbs, e.pbs);
        near(r.v_M_diff, e.v_M_diff);
        near(r.ls, e.ls);
        near(r.eot, e.eot);
        near(r.msd, e.msd);
        near(r.mtc, e.mtc);
        near(r.lmst, e.lmst);
        near(r.ltst, e.ltst);
    }
}

TEST(GetMarsTime, LocalTimesFollowTheLongitudeAndStayUnwrappedForTrueSolarTime) {
    const double date = utc(2000, 1, 6);
    const MarsTime prime = C::getMarsTime(date, 0);
    // 23.994 h at the prime meridian: 15 degrees west is one hour earlier, 15 east wraps once.
    EXPECT_NEAR(C::getMarsTime(date, 15).lmst, prime.mtc - 1, 1e-12);
    // 15° east adds an hour: 23.994 + 1 = 24.994, and the wrap brings it to 0.994.
    EXPECT_NEAR(C::getMarsTime(date, -15).lmst, prime.mtc + 1 - 24, 1e-12);
    // LTST = LMST + EOT / 15 is not wrapped: a quarter degree east LMST is just past midnight
    // and the equation of time (about -21 min) takes LTST below zero.
    const MarsTime east = C::getMarsTime(date, -0.25);
    EXPECT_LT(east.lmst, 0.1);
    EXPECT_LT(east.ltst, 0);
}

TEST(GetMarsTimes, EqualsTheRecordFieldByField) {
    // The dates span 1965 to 2999 at a non-zero longitude. The tuple must hold the same fourteen
    // values, in the record's field order, with exact equality.
    for (double date : {utc(1965, 3, 1), utc(2004, 1, 24, 15, 8, 59), utc(2999, 12, 31)}) {
        const MarsTime r = C::getMarsTime(date, 137.4);
        const auto expected = std::tuple(r.jdut, r.tt_utc_diff, r.jdtt, r.deltaJ2000,
                                         r.marsMeanAnomaly, r.angleFictiousMeanSun, r.pbs,
                                         r.v_M_diff, r.ls, r.eot, r.msd, r.mtc, r.lmst, r.ltst);
        EXPECT_EQ(C::getMarsTimes(date, 137.4), expected);
    }
}

// Each step is checked on both sides: the last second before a change keeps the old value, and the
// new one holds from midnight. Rows before 1972 give a constant (4.21317 through the end of 1971),
// and the last row holds to 3000. Comparison is exact.
TEST(Taiutc, UsesTheRowInForceIncludingTheLeapSecondsOf2015And2016) {
    struct Case {
        const char* name;
        double date;
        double expected;
    } cases[] = {
        {"first row", utc(1961, 1, 1), 1.422818},
        {"pre-1972 rows hold no drift", utc(1968, 2, 1), 4.21317},
        {"second before 1972", utc(1971, 12, 31, 23, 59, 59), 4.21317},
        {"1972", utc(1972, 1, 1), 10},
        {"2000", utc(2000, 1, 6), 32},
        {"second before 2012-07-01", utc(2012, 6, 30, 23, 59, 59), 34},
        {"on 2012-07-01", utc(2012, 7, 1), 35},
        {"second before 2015-07-01", utc(2015, 6, 30, 23, 59, 59), 35},
        {"on 2015-07-01", utc(2015, 7, 1), 36},
        {"second before 2017-01-01", utc(2016, 12, 31, 23, 59, 59), 36},
        {"on 2017-01-01", utc(2017, 1, 1), 37},
        {"2024", utc(2024, 1, 1), 37},
        {"far future", utc(3000, 12, 31), 37},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(C::taiutc(c.date), c.expected);
    }
}

TEST(Taiutc, BeforeTheTableWritesOneLineAndReturnsZero) {
    struct Case {
        double date;
        const char* line;
    } cases[] = {
        {utc(1960, 5, 1, 12, 34, 56), "No lookup table value for date 1960-05-01 12:34:56 +0000\n"},
        {utc(1960, 12, 31, 23, 59, 59) + 0.75,
         "No lookup table value for date 1960-12-31 23:59:59 +0000\n"},
        {utc(1800, 1, 1), "No lookup table value for date 1800-01-01 00:00:00 +0000\n"},
    };
    // Before 1961 taiutc prints one line, with the instant cut to whole seconds so the 0.75 is
    // dropped, and returns 0.
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(C::taiutc(c.date), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    }
    testing::internal::CaptureStdout();
    // tt_utc_diff is TAI-UTC plus 32.184: 32 + 32.184 = 64.184 in 2000, 37 + 32.184 = 69.184 in
    // 2024, and 0 + 32.184 here.
    EXPECT_EQ(C::getMarsTime(utc(1960, 5, 1), 0).tt_utc_diff, 32.184);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "No lookup table value for date 1960-05-01 00:00:00 +0000\n");
}

// A single 24 is added or removed, never more: -0.5 becomes 23.5 and 30 becomes 6, but 49 only
// reaches 25 and -30 only reaches -6. 24 itself stays 24, so results need not fall in [0, 24).
TEST(CanonicalValue24, WrapsByOneStepOnly) {
    const std::pair<double, double> cases[] = {
        {-0.5, 23.5}, {0, 0}, {12.25, 12.25}, {24, 24}, {30, 6}, {49, 25}, {-30, -6},
    };
    for (auto [hours, expected] : cases) EXPECT_EQ(C::canonicalValue24(hours), expected) << hours;
}

// A Julian date is seconds / 86400 + 2440587.5, so 0 gives 2440587.5 and -86400 gives one day
// less. Both directions must be exact for these values.
TEST(JulianDate, ConvertsBothWays) {
    const std::pair<double, double> cases[] = {
        {0, 2440587.5},
        {utc(2000, 1, 1, 12), 2451545.0},
        {utc(2000, 1, 6), 2451549.5},
        {-86400, 2440586.5},
    };
    for (auto [date, julianDate] : cases) {
        EXPECT_EQ(C::getJulianDate(date), julianDate) << date;
        EXPECT_EQ(C::convertFromJulianDateToCanonicalDate(julianDate), date) << julianDate;
    }
}

TEST(GetUTCTimeForMSL, InvertsCuriosityLocalMeanSolarTime) {
    struct Case {
        std::int64_t sol;
        int hours;
        int minutes;
        double seconds;
        double expected;
    } cases[] = {
        // Minutes divide as reals: 3 minutes is 0.05 h, not 0.
        {0, 15, 3, 4.0, 1344230276.2596755},  // 2012-08-06T05:17:56Z
        {0, 0, 0, 0, 1344174602.6736617},     // 2012-08-05T13:50:02Z
        {-35, 0, 0, 0, 1341067470.1275945},   // 2012-06-30T14:44:30Z, still 34 leap seconds
        {4000, 12, 30, 0, 1699321814.4711838}, // 2023-11-07T01:50:14Z, 37 leap seconds
    };
    for (const auto& c : cases) {
        // The sols span before landing, sol 0 and sol 4000, across changes in the leap-second
        // count. A 1e-5 s tolerance keeps the fractional seconds meaningful.
        EXPECT_NEAR(C::getUTCTimeForMSL(c.sol, c.hours, c.minutes, c.seconds), c.expected, 1e-5)
            << "sol " << c.sol;
    }
    // The ISO form shows whole seconds: 1344230276.2596755 prints as 05:17:56Z.
    EXPECT_EQ(formatIso8601(C::getUTCTimeForMSL(0, 15, 3, 4.0)), "2012-08-06T05:17:56Z");
    // One Curiosity sol later is one Mars day (88775.244 s) later, away from leap seconds.
    EXPECT_NEAR(C::getUTCTimeForMSL(1, 15, 3, 4.0) - C::getUTCTimeForMSL(0, 15, 3, 4.0),
                86400 * C::EARTH_SECS_PER_MARS_SEC, 1e-4);
}

}  // namespace
}  // namespace marstime
