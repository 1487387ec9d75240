/*
 * Turns an instant into English text in UTC. utcFields splits the seconds into calendar fields,
 * then datePart and timePart each render one half by its own style, and string joins the halves. A
 * None style gives an empty half, which string drops together with the separator; an instant
 * utcFields cannot split gives an empty string.
 */
#include "marstime/date_formatter.h"

#include "marstime/utc_calendar.h"

#include <fmt/core.h>

#include <array>
#include <chrono>

namespace marstime {

namespace {

constexpr std::array<const char*, 12> MONTHS{"January", "February", "March",     "April",
                                             "May",     "June",     "July",      "August",
                                             "September", "October", "November", "December"};
constexpr std::array<const char*, 7> WEEKDAYS{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};

std::string datePart(const UtcFields& f, DateFormatter::Style style) {
    using Style = DateFormatter::Style;
    // The name is looked up before the switch, so even the None style relies on utcFields giving a
    // month in 1 … 12.
    const char* monthName = MONTHS[static_cast<std::size_t>(f.month - 1)];
    switch (style) {
    case Style::None: return {};
    // The double modulo keeps the two-digit year non-negative: 2004 gives 4, printed "04"; year −3
    // gives (−3 + 100) % 100 = 97.
    case Style::Short: return fmt::format("{}/{}/{:02d}", f.month, f.day, ((f.year % 100) + 100) % 100);
    // A precision on a string argument cuts it to three characters: "September" becomes "Sep",
    // giving "Jan 24, 2004".
    case Style::Medium: return fmt::format("{:.3} {}, {}", monthName, f.day, f.year);
    case Style::Long: return fmt::format("{} {}, {}", monthName, f.day, f.year);
    case Style::Full: {
        // c_encoding counts Sunday as 0, which matches the order of WEEKDAYS.
        const std::chrono::weekday weekday{std::chrono::sys_days{
            std::chrono::year(f.year) / f.month / f.day}};
        return fmt::format("{}, {} {}, {}", WEEKDAYS[weekday.c_encoding()], monthName, f.day,
                           f.year);
    }
    }
    return {};
}

std::string timePart(const UtcFields& f, DateFormatter::Style style) {
    using Style = DateFormatter::Style;
    // 12-hour clock: hour 0 reads 12 AM, 12 reads 12 PM, 15 reads 3 PM.
    const int hour12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
    const char* meridiem = f.hour < 12 ? "AM" : "PM";
    // Seconds are truncated, not rounded, so 59.9 shows 59 and never 60.
    const int second = static_cast<int>(f.second);
    switch (style) {
    case Style::None: return {};
    case Style::Short: return fmt::format("{}:{:02d} {}", hour12, f.minute, meridiem);
    case Style::Medium:
        return fmt::format("{}:{:02d}:{:02d} {}", hour12, f.minute, second, meridiem);
    case Style::Long:
        return fmt::format("{}:{:02d}:{:02d} {} UTC", hour12, f.minute, second, meridiem);
    case Style::Full:
        return fmt::format("{}:{:02d}:{:02d} {} Coordinated Universal Time", hour12, f.minute,
                           second, meridiem);
    }
    return {};
}

}  // namespace

std::string DateFormatter::string(double date) const {
    const auto fields = utcFields(date);
    if (!fields) return {};
    const std::string datePortion = datePart(*fields, dateStyle);
    const std::string timePortion = timePart(*fields, timeStyle);
    if (datePortion.empty()) return timePortion;
    if (timePortion.empty()) return datePortion;
    // Only the date style picks the joint: "January 24, 2004 at 3:08 PM" but "1/24/04, 3:08 PM".
    const bool spelledOut = dateStyle == Style::Long || dateStyle == Style::Full;
    return datePortion + (spelledOut ? " at " : ", ") + timePortion;
}

}  // namespace marstime
