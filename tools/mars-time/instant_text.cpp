/*
 * Turns command-line text into seconds since 1970. Text starting with "@" goes through parseReal,
 * and any other text goes through a strict fixed-width ISO 8601 reader. That reader is built from
 * digits and expect, which share one position, advance it only on success and leave it unchanged
 * on a mismatch. The reader hands calendar fields to utcInstant, which may still refuse a date.
 * The supported span is checked separately by inSupportedYears, against two instants computed once
 * at static initialisation.
 */
#include "instant_text.h"

#include "marstime/utc_calendar.h"

#include <fmt/core.h>

#include <charconv>
#include <cmath>
#include <string>

namespace marstime::cli {

namespace {

// Reads `count` decimal digits at `position`, advancing it.
std::optional<int> digits(std::string_view text, std::size_t& position, std::size_t count) {
    // Too few characters left fails before any digit is read. No sign or space is accepted, and
    // the count is exact: "2024" with count 4 gives 2024, and "24" gives nothing.
    if (position + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[position + i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    position += count;
    return value;
}

// Accepts exactly one character from the set `accepted`, so "Tt" takes either case. At the end of
// the text, or on any other character, it fails without moving.
bool expect(std::string_view text, std::size_t& position, std::string_view accepted) {
    if (position >= text.size() || accepted.find(text[position]) == std::string_view::npos)
        return false;
    ++position;
    return true;
}

// YYYY-MM-DDThh:mm[:ss[.fff]]Z
std::optional<double> parseIso8601(std::string_view text) {
    std::size_t at = 0;
    const auto year = digits(text, at, 4);
    if (!year || !expect(text, at, "-")) return std::nullopt;
    const auto month = digits(text, at, 2);
    if (!month || !expect(text, at, "-")) return std::nullopt;
    const auto day = digits(text, at, 2);
    if (!day || !expect(text, at, "Tt")) return std::nullopt;
    const auto hour = digits(text, at, 2);
    if (!hour || !expect(text, at, ":")) return std::nullopt;
    const auto minute = digits(text, at, 2);
    if (!minute) return std::nullopt;
    UtcFields f{*year, *month, *day, *hour, *minute, 0};
    if (expect(text, at, ":")) {
        const auto second = digits(text, at, 2);
        if (!second) return std::nullopt;
        f.second = *second;
        if (expect(text, at, ".")) {
            // The fraction may have any number of digits but needs at least one, so "00:00:05.Z"
            // is refused.
            const std::size_t start = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
            if (at == start) return std::nullopt;
            // The digits are reparsed as "0.<digits>", so ".25" adds 0.25 to the whole seconds.
            f.second += *parseReal(fmt::format("0.{}", text.substr(start, at - start)));
        }
    }
    // The trailing Z must end the text exactly, so anything after it, such as an offset like
    // "+01:00", is refused.
    if (!expect(text, at, "Zz") || at != text.size()) return std::nullopt;
    return utcInstant(f);
}

// The supported span of instants: 1800-01-01T00:00:00Z up to, not including, 3001-01-01.
const double FIRST_INSTANT = *utcInstant({1800, 1, 1, 0, 0, 0});
const double END_INSTANT = *utcInstant({3001, 1, 1, 0, 0, 0});

}  // namespace

std::optional<double> parseReal(std::string_view text) {
    // One leading plus is stripped, and a second plus ("++1") is refused.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The number must fill the whole text ("1.5x" fails). Out-of-range results and non-finite
    // values are refused.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parseInstantText(std::string_view text) {
    // "@86400" gives 86400.0, and "@" alone gives nothing because parseReal refuses empty text.
    return !text.empty() && text.front() == '@' ? parseReal(text.substr(1)) : parseIso8601(text);
}

// Half-open range: the 3001 boundary instant itself is outside.
bool inSupportedYears(double date) { return date >= FIRST_INSTANT && date < END_INSTANT; }

}  // namespace marstime::cli
