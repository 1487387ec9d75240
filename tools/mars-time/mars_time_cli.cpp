/*
 * Runs mars-time: it builds a CLI11 app whose options are kept as raw strings and checked by
 * wrappers around parse functions that return either a value or a UsageError. Once CLI11 accepts
 * the line, run parses the same strings again to get their values. With --from-msl, which excludes
 * the other options, run converts a Curiosity sol and time to UTC and prints it. Otherwise it
 * computes the Mars time, the sun position, the three rover labels and, with --solar-at, the local
 * solar angles. It then prints them as one JSON line or as aligned text.
 */
#include "mars_time_cli.h"

#include "instant_text.h"
#include "position_text.h"

#include "marstime/mars_ellipsoid.h"
#include "marstime/mars_time_conversion.h"
#include "marstime/rover_labels.h"
#include "marstime/solar_angles.h"
#include "marstime/sun_position.h"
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

// Given to makeApp as the help text of the app.
constexpr const char* DESCRIPTION =
    "Shows the sol and local time of Opportunity, Curiosity and Perseverance and the\n"
    "Coordinated Mars Time (MTC), now or at TIME; or, with --from-msl, the UTC time of a\n"
    "Curiosity local mean solar time. --solar-at adds where a place sees the Sun.";

// The failure alternative of every parse variant. Its message becomes the one error line.
struct UsageError {
    std::string message;
};

// Fields as read, with only the sol range checked. Hours and minutes may be any int, and seconds
// any finite number.
struct CuriosityTime {
    std::int64_t sol = 0;
    int hours = 0;
    int minutes = 0;
    double seconds = 0;
};

// Allows one leading plus and requires the whole text to be consumed: "12x" fails. A value that
// does not fit `Integer` makes from_chars report an error, which also gives nothing.
template <typename Integer>
std::optional<Integer> parseInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    Integer value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Syntax is checked first, then the year span, so each gets its own message.
std::variant<double, UsageError> parseInstant(std::string_view text) {
    const std::optional<double> date = parseInstantText(text);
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
    // Both bounds are inclusive: "-360" passes and "360.5" fails.
    if (!degrees || *degrees < -360 || *degrees > 360)
        return UsageError{fmt::format("expected degrees west from -360 to 360, got \"{}\"", text)};
    return *degrees;
}

std::variant<SurfacePosition, UsageError> parseSolarAt(std::string_view text) {
    const auto position = parsePositionText(text);
    if (!position) {
        return UsageError{fmt::format(
            "expected LAT,LON in degrees (planetocentric latitude north -90 to 90, east longitude "
            "-360 to 360) like 4.59,137.44 or 4.59S, 137.44E, got \"{}\"",
            text)};
    }
    return *position;
}

// `values` holds exactly four entries, because --from-msl is declared with type_size(4). Each
// entry is checked in order, and the first bad one is named.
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
    // CLI11 treats an empty string as acceptance and any other string as the error message. The
    // parsed value is dropped here, which is why run parses again.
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
    // Works on the floored absolute value and prints the sign separately. For example, -1.5 h
    // gives 5400 s, shown as "-01:30:00". Hours are not wrapped, so 25.0 shows as "25:00:00".
    const auto totalSeconds = static_cast<long long>(std::floor(std::fabs(hours) * 3600));
    return fmt::format("{}{:02d}:{:02d}:{:02d}", hours < 0 ? "-" : "", totalSeconds / 3600,
                       totalSeconds / 60 % 60, totalSeconds % 60);
}

nlohmann::ordered_json labelJson(const SolLabel& label) {
    return {{"sol", label.sol}, {"time", label.time}};
}

// "4.59° S  137.44° E" of a catalogue position.
std::string positionText(const SurfacePosition& p) {
    // A value of exactly zero counts as N or E.
    return fmt::format("{}° {}  {}° {}", std::fabs(p.latitude), p.latitude < 0 ? 'S' : 'N',
                       std::fabs(p.eastLongitude), p.eastLongitude < 0 ? 'W' : 'E');
}

void printMarsTime(std::FILE* out, double date, const std::optional<double>& westLongitude,
                   const std::optional<SurfacePosition>& solarAt, bool json) {
    // Without --west-longitude the conversion uses 0° W. The LMST and LTST text lines appear only
    // when it was given, while the JSON always carries lmst and ltst.
    const MarsTime t = MarsTimeConversion::getMarsTime(date, westLongitude.value_or(0));
    const SunPosition sun = sunPosition(t);
    std::optional<SolarAngles> angles;
    if (solarAt) {
        // The solar formulas count latitude along the surface normal, the catalogue at the centre.
        angles = solarAngles(sun, planetographicLatitude(solarAt->latitude), -solarAt->eastLongitude);
    }
    const SolLabel opportunity = opportunityLabel(date);
    const SolLabel curiosity = curiosityLabel(date);
    const SolLabel perseverance = perseveranceLabel(date);
    // The record keeps Ls unreduced (it grows by 360° a Mars year); a person reads the season.
    double lsReduced = std::fmod(t.ls, 360.0);
    if (lsReduced < 0) lsReduced += 360;
    if (json) {
        // ordered_json keeps the keys in the order listed here.
        nlohmann::ordered_json document = {
            {"jdut", t.jdut},
            {"tt_utc_diff", t.tt_utc_diff},
            {"jdtt", t.jdtt},
            {"deltaJ2000", t.deltaJ2000},
            {"marsMeanAnomaly", t.marsMeanAnomaly},
            {"angleFictiousMeanSun", t.angleFictiousMeanSun},
            {"pbs", t.pbs},
            {"v_M_diff", t.v_M_diff},
            {"ls", t.ls},
            {"lsReduced", lsReduced},
            {"eot", t.eot},
            {"msd", t.msd},
            {"mtc", t.mtc},
            {"lmst", t.lmst},
            {"ltst", t.ltst},
            {"labels",
             {{"opportunity", labelJson(opportunity)},
              {"curiosity", labelJson(curiosity)},
              {"perseverance", labelJson(perseverance)}}},
            {"subsolarLongitudeWest", sun.subsolarLongitudeWest},
            {"solarDeclination", sun.declination},
            {"heliocentricDistance", sun.heliocentricDistance},
        };
        // The solar angle keys are appended only when --solar-at was given.
        if (angles) {
            document["solarElevation"] = angles->elevation;
            document["solarAzimuth"] = angles->azimuth;
        }
        // dump() with no indent gives a single line.
        fmt::print(out, "{}\n", document.dump());
        return;
    }
    fmt::print(out, "Opportunity   sol {}  {}\n", opportunity.sol, opportunity.time);
    fmt::print(out, "Curiosity     sol {}  {}\n", curiosity.sol, curiosity.time);
    fmt::print(out, "Perseverance  sol {}  {}\n", perseverance.sol, perseverance.time);
    fmt::print(out, "MTC           {}  (MSD {:.5f})\n", clockText(t.mtc), t.msd);
    fmt::print(out, "Ls            {:.2f}°  (areocentric solar longitude, 0–360)\n", lsReduced);
    if (westLongitude) {
        fmt::print(out, "LMST          {}  ({}° W)\n", clockText(t.lmst), *westLongitude);
        fmt::print(out, "LTST          {}  ({}° W)\n", clockText(t.ltst), *westLongitude);
    }
    if (angles) {
        // The declination prints as an unsigned value with N or S. Zero counts as N.
        fmt::print(out, "Subsolar      {:.2f}° {}  {:.2f}° W  ({:.4f} AU)\n", std::fabs(sun.declination),
                   sun.declination < 0 ? 'S' : 'N', sun.subsolarLongitudeWest, sun.heliocentricDistance);
        fmt::print(out, "Sun           elevation {:.2f}°  azimuth {:.2f}°  ({})\n", angles->elevation,
                   angles->azimuth, positionText(*solarAt));
    }
}

int printUtcOfCuriosityTime(std::FILE* out, std::FILE* err, const CuriosityTime& c, bool json) {
    // The range check can only follow the conversion, because the sol and time have no year until
    // they are turned into a UTC instant.
    const double date = MarsTimeConversion::getUTCTimeForMSL(c.sol, c.hours, c.minutes, c.seconds);
    if (!inSupportedYears(date)) {
        fmt::print(err, "mars-time: --from-msl: sol {} {}:{}:{} lies outside the years 1800 to "
                        "3000\n",
                   c.sol, c.hours, c.minutes, c.seconds);
        // An out-of-range sol is reported as a usage error, like a bad --at.
        return EXIT_USAGE;
    }
    if (json) {
        // Gives both the numeric seconds and the formatted text.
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
    // An empty string means the option was absent, because an explicitly empty value fails its
    // check.
    std::string at, westLongitude, solarAt;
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
    CLI::Option* solarAtOption =
        app->add_option("--solar-at", solarAt,
                        "Also show the Sun's elevation and azimuth at a place (planetocentric latitude north, east longitude, degrees: 4.59,137.44 or 4.59S, 137.44E)")
            ->type_name("LAT,LON")
            ->check(checkedBy(parseSolarAt, ""));
    // Exclusive with the three other value options, so the branch below never sees them.
    app->add_option("--from-msl", fromMsl, "The UTC time of a Curiosity local mean solar time")
        ->type_name("SOL HOURS MINUTES SECONDS")
        ->type_size(4)  // four values, whatever they look like ("-.5" too): the checks below name the bad one
        ->expected(1)
        ->excludes(atOption)
        ->excludes(longitudeOption)
        ->excludes(solarAtOption);
    app->add_flag("--json", json, "Print one JSON object (full precision)");

    // A status here ends the run, for an error or help. Otherwise the options hold checked text.
    if (const auto status = platform::commandline::parse(
            *app, std::vector<std::string>(arguments.begin(), arguments.end()), out, err)) {
        return *status;
    }
    // A non-empty value means --from-msl was given, with all four values present.
    if (!fromMsl.empty()) {
        auto parsed = parseCuriosityTime(fromMsl);
        if (auto* error = std::get_if<UsageError>(&parsed))
            return platform::commandline::usageError(*app, error->message, err);
        return printUtcOfCuriosityTime(out, err, std::get<CuriosityTime>(parsed), json);
    }
    // The check already accepted this text during parsing, so std::get finds the value
    // alternative. The same holds for the two lines below.
    const double date = at.empty() ? now : std::get<double>(parseInstant(at));
    std::optional<double> west;
    if (!westLongitude.empty()) west = std::get<double>(parseWestLongitude(westLongitude));
    std::optional<SurfacePosition> place;
    if (!solarAt.empty()) place = std::get<SurfacePosition>(parseSolarAt(solarAt));
    // Library diagnostics go straight to standard output; keep the results after them.
    std::fflush(stdout);
    printMarsTime(out, date, west, place, json);
    // Pushes the results out before returning, as standard output was flushed just before
    // printing.
    std::fflush(out);
    return EXIT_OK;
}

}  // namespace marstime::cli
