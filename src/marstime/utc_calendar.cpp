/*
 * Converts between UTC calendar fields and seconds since 1970 using std::chrono's proleptic
 * Gregorian calendar, never the machine's time zone. utcInstant checks each field and then adds
 * whole days, hours, minutes and seconds. utcFields floors an instant to whole seconds and splits
 * it back into fields. Both formatters print those fields, or the bare number when the instant
 * lies outside the years the calendar can name.
 */
#include "marstime/utc_calendar.h"

#include <fmt/core.h>

#include <chrono>
#include <cmath>

namespace marstime {

namespace {

using namespace std::chrono;

// These bounds are the range of std::chrono::year, so year_month_day stays valid everywhere inside
// them.
constexpr int MIN_YEAR = -32767;
constexpr int MAX_YEAR = 32767;

double daysSince1970(const year_month_day& date) {
    return static_cast<double>(sys_days(date).time_since_epoch().count());
}

// First and last second the calendar can name.
const double FIRST_INSTANT = daysSince1970(year(MIN_YEAR) / January / 1) * 86400.0;
// Midnight after the last day: the last second of year 32767 is included, and END_INSTANT itself
// is not.
const double END_INSTANT = (daysSince1970(year(MAX_YEAR) / December / 31) + 1) * 86400.0;

std::string bareNumber(double date) { return fmt::format("{}", date); }

}  // namespace

std::optional<double> utcInstant(const UtcFields& f) {
    // Checked before the unsigned casts below, so a negative month or day cannot wrap into a
    // valid-looking one. ok() then rejects dates such as April 31.
    if (f.year < MIN_YEAR || f.year > MAX_YEAR || f.month < 1 || f.month > 12 || f.day < 1 ||
        f.day > 31)
        return std::nullopt;
    const year_month_day date{year(f.year), month(static_cast<unsigned>(f.month)),
                              day(static_cast<unsigned>(f.day))};
    if (!date.ok()) return std::nullopt;
    if (f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59) return std::nullopt;
    if (!std::isfinite(f.second) || f.second < 0 || f.second >= 61) return std::nullopt;
    // A leap second of 60 adds a full 60 seconds, so 23:59:60 gives the same instant as 00:00:00
    // of the next day.
    return daysSince1970(date) * 86400.0 + f.hour * 3600.0 + f.minute * 60.0 + f.second;
}

std::optional<UtcFields> utcFields(double date) {
    if (!std::isfinite(date) || date < FIRST_INSTANT || date >= END_INSTANT) return std::nullopt;
    const auto seconds = static_cast<long long>(std::floor(date));
    const sys_seconds instant{std::chrono::seconds(seconds)};
    // floor, not truncation, so an instant before 1970 lands on the right day: −1 gives 1969-12-31
    // 23:59:59.
    const sys_days dayStart = floor<days>(instant);
    const year_month_day ymd{dayStart};
    const hh_mm_ss<std::chrono::seconds> clock{instant - dayStart};
    return UtcFields{static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                     static_cast<int>(unsigned(ymd.day())), static_cast<int>(clock.hours().count()),
                     static_cast<int>(clock.minutes().count()),
                     static_cast<double>(clock.seconds().count())};
}

std::string formatUtcWithOffset(double date) {
    const auto f = utcFields(date);
    if (!f) return bareNumber(date);
    return fmt::format("{:04d}-{:02d}-{:02d} {:02d}:{:02d}:{:02d} +0000", f->year, f->month,
                       f->day, f->hour, f->minute, static_cast<int>(f->second));
}

std::string formatIso8601(double date) {
    const auto f = utcFields(date);
    if (!f) return bareNumber(date);
    return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}Z", f->year, f->month, f->day,
                       f->hour, f->minute, static_cast<int>(f->second));
}

}  // namespace marstime
