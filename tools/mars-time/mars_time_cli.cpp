#include "mars_time_cli.h"

#include "marstime/mars_time_conversion.h"
#include "marstime/rover_labels.h"
#include "marstime/utc_calendar.h"

#include "platform/commandline/cli_command_line.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace marstime::cli {

namespace {

constexpr const char* DESCRIPTION =
    "Shows the sol and local time of Opportunity, Curiosity and Perseverance and the\n"
    "Coordinated Mars Time (MTC), now or at TIME; or, with --from-msl, the UTC time of a\n"
    "Curiosity local mean solar time.";

struct UsageError {
    std::string message;
};

struct CuriosityTime {
    std::int64_t sol = 0;
    int hours = 0;
    int minutes = 0;
    double seconds = 0;
};

// The supported span of instants: 1800-01-01T00:00:00Z up to, not including, 3001-01-01.
const double FIRST_INSTANT = *utcInstant({1800, 1, 1, 0, 0, 0});
const double END_INSTANT = *utcInstant({3001, 1, 1, 0, 0, 0});

bool inSupportedYears(double date) { return date >= FIRST_INSTANT && date < END_INSTANT; }

// A decimal number: optional sign, digits, optional fraction and exponent. No spaces, no
// hexadecimal, no infinities.
std::optional<double> parseReal(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

template <typename Integer>
std::optional<Integer> parseInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    Integer value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Reads `count` decimal digits at `position`, advancing it.
std::optional<int> digits(std::string_view text, std::size_t& position, std::size_t count) {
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
            const std::size_t start = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
            if (at == start) return std::nullopt;
            f.second += *parseReal(fmt::format("0.{}", text.substr(start, at - start)));
        }
    }
    if (!expect(text, at, "Zz") || at != text.size()) return std::nullopt;
    return utcInstant(f);
}

// The messages below follow the option's name ("--at: ...").
std::variant<double, UsageError> parseInstant(std::string_view text) {
    const std::optional<double> date =
        !text.empty() && text.front() == '@' ? parseReal(text.substr(1)) : parseIso8601(text);
    if (!date) {
        return UsageError{fmt::format(
            "expected an ISO 8601 UTC time like 2024-01-01T00:00:00Z or @SECONDS, got \"{}\"", text)};
    }
    if (!inSupportedYears(*date))
        return UsageError{fmt::format("\"{}\" lies outside the years 1800 to 3000", text)};
    return *date;
}

std::variant<double, UsageError> parseWestLongitude(std::string_view text) {
    const auto degrees = parseReal(text);
    if (!degrees || *degrees < -360 || *degrees > 360)
        return UsageError{fmt::format("expected degrees west from -360 to 360, got \"{}\"", text)};
    return *degrees;
}

std::variant<CuriosityTime, UsageError> parseCuriosityTime(const std::vector<std::string>& values) {
    const auto bad = [](std::string_view name, std::string_view kind, std::string_view text) {
        return UsageError{fmt::format("--from-msl: {} must be {}, got \"{}\"", name, kind, text)};
    };
    // Sols beyond ten million lie far outside the supported years anyway.
    const auto sol = parseInteger<std::int64_t>(values[0]);
    if (!sol || *sol < -10'000'000 || *sol > 10'000'000)
        return bad("SOL", "an integer", values[0]);
    const auto hours = parseInteger<int>(values[1]);
    if (!hours) return bad("HOURS", "an integer", values[1]);
    const auto minutes = parseInteger<int>(values[2]);
    if (!minutes) return bad("MINUTES", "an integer", values[2]);
    const auto seconds = parseReal(values[3]);
    if (!seconds) return bad("SECONDS", "a number", values[3]);
    return CuriosityTime{*sol, *hours, *minutes, *seconds};
}

// A CLI11 check that keeps the value's own message.
template <typename Parse>
CLI::Validator checkedBy(Parse parse, std::string description) {
    return CLI::Validator(
        [parse](std::string& text) -> std::string {
            auto parsed = parse(text);
            if (auto* error = std::get_if<UsageError>(&parsed)) return error->message;
            return {};
        },
        std::move(description));
}

// "hh:mm:ss" of an hour value; negative values keep their sign.
std::string clockText(double hours) {
    const auto totalSeconds = static_cast<long long>(std::floor(std::fabs(hours) * 3600));
    return fmt::format("{}{:02d}:{:02d}:{:02d}", hours < 0 ? "-" : "", totalSeconds / 3600,
                       totalSeconds / 60 % 60, totalSeconds % 60);
}

nlohmann::ordered_json labelJson(const SolLabel& label) {
    return {{"sol", label.sol}, {"time", label.time}};
}

void printMarsTime(std::FILE* out, double date, const std::optional<double>& westLongitude,
                   bool json) {
    const MarsTime t = MarsTimeConversion::getMarsTime(date, westLongitude.value_or(0));
    const SolLabel opportunity = opportunityLabel(date);
    const SolLabel curiosity = curiosityLabel(date);
    const SolLabel perseverance = perseveranceLabel(date);
    if (json) {
        const nlohmann::ordered_json document = {
            {"jdut", t.jdut},
            {"tt_utc_diff", t.tt_utc_diff},
            {"jdtt", t.jdtt},
            {"deltaJ2000", t.deltaJ2000},
            {"marsMeanAnomaly", t.marsMeanAnomaly},
            {"angleFictiousMeanSun", t.angleFictiousMeanSun},
            {"pbs", t.pbs},
            {"v_M_diff", t.v_M_diff},
            {"ls", t.ls},
            {"eot", t.eot},
            {"msd", t.msd},
            {"mtc", t.mtc},
            {"lmst", t.lmst},
            {"ltst", t.ltst},
            {"labels",
             {{"opportunity", labelJson(opportunity)},
              {"curiosity", labelJson(curiosity)},
              {"perseverance", labelJson(perseverance)}}},
        };
        fmt::print(out, "{}\n", document.dump());
        return;
    }
    fmt::print(out, "Opportunity   sol {}  {}\n", opportunity.sol, opportunity.time);
    fmt::print(out, "Curiosity     sol {}  {}\n", curiosity.sol, curiosity.time);
    fmt::print(out, "Perseverance  sol {}  {}\n", perseverance.sol, perseverance.time);
    fmt::print(out, "MTC           {}  (MSD {:.5f})\n", clockText(t.mtc), t.msd);
    if (westLongitude) {
        fmt::print(out, "LMST          {}  ({}° W)\n", clockText(t.lmst), *westLongitude);
        fmt::print(out, "LTST          {}  ({}° W)\n", clockText(t.ltst), *westLongitude);
    }
}

int printUtcOfCuriosityTime(std::FILE* out, std::FILE* err, const CuriosityTime& c, bool json) {
    const double date = MarsTimeConversion::getUTCTimeForMSL(c.sol, c.hours, c.minutes, c.seconds);
    if (!inSupportedYears(date)) {
        fmt::print(err, "mars-time: --from-msl: sol {} {}:{}:{} lies outside the years 1800 to "
                        "3000\n",
                   c.sol, c.hours, c.minutes, c.seconds);
        return EXIT_USAGE;
    }
    if (json) {
        const nlohmann::ordered_json document = {{"utc_seconds", date}, {"utc", formatIso8601(date)}};
        fmt::print(out, "{}\n", document.dump());
    } else {
        fmt::print(out, "{}\n", formatIso8601(date));
    }
    return EXIT_OK;
}

}  // namespace

int run(std::span<const std::string_view> arguments, double now, std::FILE* out, std::FILE* err) {
    const auto app = platform::commandline::makeApp("mars-time", DESCRIPTION);
    std::string at, westLongitude;
    std::vector<std::string> fromMsl;
    bool json = false;
    CLI::Option* atOption =
        app->add_option("--at", at, "An ISO 8601 UTC time (2024-01-01T00:00:00Z) or @SECONDS since 1970; years 1800 to 3000")
            ->type_name("TIME")
            ->check(checkedBy(parseInstant, ""));
    CLI::Option* longitudeOption =
        app->add_option("--west-longitude", westLongitude,
                        "Also show the local mean and true solar time there (degrees west, -360 to 360; default 0)")
            ->type_name("DEGREES")
            ->check(checkedBy(parseWestLongitude, ""));
    app->add_option("--from-msl", fromMsl, "The UTC time of a Curiosity local mean solar time")
        ->type_name("SOL HOURS MINUTES SECONDS")
        ->expected(4)
        ->excludes(atOption)
        ->excludes(longitudeOption);
    app->add_flag("--json", json, "Print one JSON object (full precision)");

    if (const auto status = platform::commandline::parse(
            *app, std::vector<std::string>(arguments.begin(), arguments.end()), out, err)) {
        return *status;
    }
    if (!fromMsl.empty()) {
        auto parsed = parseCuriosityTime(fromMsl);
        if (auto* error = std::get_if<UsageError>(&parsed))
            return platform::commandline::usageError(*app, error->message, err);
        return printUtcOfCuriosityTime(out, err, std::get<CuriosityTime>(parsed), json);
    }
    const double date = at.empty() ? now : std::get<double>(parseInstant(at));
    std::optional<double> west;
    if (!westLongitude.empty()) west = std::get<double>(parseWestLongitude(westLongitude));
    // Library diagnostics go straight to standard output; keep the results after them.
    std::fflush(stdout);
    printMarsTime(out, date, west, json);
    std::fflush(out);
    return EXIT_OK;
}

}  // namespace marstime::cli
