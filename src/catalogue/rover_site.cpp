/*
 * Checks rover landing-site rows given as optional texts and converts the landing time to seconds
 * since 1970. roverSiteFromRow requires non-empty rover and site names, parses latitude and
 * longitude with from_chars and requires the whole text to be a finite number, then hands the time
 * text to roverLandingInstant. That function accepts only a fixed-width ISO layout with a real
 * calendar date and time, and counts days with a days-from-civil conversion. Any failed check
 * gives no site, never a partial one.
 */
#include "catalogue/rover_site.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// The digits text[at, at + count) as a number; none when any is not a digit.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count)
{
    // Checked before reading, so a short text is never indexed past its end.
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Days from 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's days_from_civil).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Moves January and February to the end of the previous year, so a leap day falls last in the
    // counted year. For example, 2012-08-06 gives era 5, yoe 12, doy 158, doe 4541, and 730485 +
    // 4541 − 719468 = 15558 days.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

std::optional<double> number(const std::optional<std::string>& text)
{
    if (!text) return std::nullopt;
    double value = 0;
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, value);
    // Trailing characters, infinities and NaN are refused; from_chars also accepts no leading '+'
    // or white space, so "+4.5" gives none.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> roverLandingInstant(std::string_view t)
{
    // YYYY-MM-DDThh:mm followed by Z or :ssZ.
    const bool withSeconds = t.size() == 20;
    // Only 17 characters ("YYYY-MM-DDThh:mmZ") or 20 (with ":ss") pass, and the length check comes
    // first so every fixed index below is in range.
    if (t.size() != 17 && !withSeconds) return std::nullopt;
    if (t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t.back() != 'Z') return std::nullopt;
    if (withSeconds && t[16] != ':') return std::nullopt;
    const auto year = digits(t, 0, 4), month = digits(t, 5, 2), day = digits(t, 8, 2);
    const auto hour = digits(t, 11, 2), minute = digits(t, 14, 2);
    const auto second = withSeconds ? digits(t, 17, 2) : std::optional<int>(0);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (*month < 1 || *month > 12 || *day < 1) return std::nullopt;
    // February gains a day only in Gregorian leap years: 2100-02-29 is refused, while 2000-02-29
    // is accepted.
    if (*day > monthDays[*month - 1] + (*month == 2 && isLeap(*year) ? 1 : 0)) return std::nullopt;
    // A leap second of 60 is refused.
    if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    const std::int64_t days = daysFromCivil(*year, unsigned(*month), unsigned(*day));
    // The product is taken in 64 bits; "2012-08-06T05:17:57Z" gives 15558 × 86400 + 19077 =
    // 1344230277.
    return double(days * 86400 + *hour * 3600 + *minute * 60 + *second);
}

std::optional<RoverSite> roverSiteFromRow(const std::optional<std::string>& rover,
                                          const std::optional<std::string>& siteName,
                                          const std::optional<std::string>& latitude,
                                          const std::optional<std::string>& eastLongitude,
                                          const std::optional<std::string>& landingUtc,
                                          const std::optional<std::string>& source)
{
    if (!rover || rover->empty() || !siteName || siteName->empty() || !landingUtc) return std::nullopt;
    const std::optional<double> lat = number(latitude), lon = number(eastLongitude);
    const std::optional<double> landing = roverLandingInstant(*landingUtc);
    // Both longitude bounds, 0 and 360, are accepted.
    if (!lat || std::abs(*lat) > 90 || !lon || *lon < 0 || *lon > 360 || !landing) return std::nullopt;
    // A missing source becomes an empty string.
    return RoverSite{*rover, *siteName, *lat, *lon, *landingUtc, *landing, source.value_or(std::string())};
}
