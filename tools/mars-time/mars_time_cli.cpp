#include "mars_time_cli.h"

#include "instant_text.h"

#include "marstime/mars_time_conversion.h"
#include "marstime/rover_labels.h"
#include "marstime/utc_calendar.h"

#include <fmt/core.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace marstime::cli {

namespace {

constexpr std::string_view USAGE =
    "Usage: mars-time [--at TIME] [--west-longitude DEGREES] [--json]\n"
    "       mars-time --from-msl SOL HOURS MINUTES SECONDS [--json]\n"
    "\n"
    "Shows the sol and local time of Opportunity, Curiosity and Perseverance and the\n"
    "Coordinated Mars Time (MTC), now or at TIME.\n"
    "\n"
    "  --at TIME                 an ISO 8601 UTC time (2024-01-01T00:00:00Z) or @SECONDS\n"
    "                            since 1970; years 1800 to 3000\n"
    "  --west-longitude DEGREES  also show the local mean and true solar time there\n"
    "                            (degrees west, -360 to 360; default 0)\n"
    "  --from-msl SOL HOURS MINUTES SECONDS\n"
    "                            the UTC time of a Curiosity local mean solar time\n"
    "  --json                    print one JSON object (full precision)\n"
    "  --help                    show this help\n";

struct UsageError {
    std::string message;
};

struct CuriosityTime {
    std::int64_t sol = 0;
    int hours = 0;
    int minutes = 0;
    double seconds = 0;
};

struct Options {
    bool help = false;
    bool json = false;
    std::optional<double> at;
    std::optional<double> westLongitude;
    std::optional<CuriosityTime> fromMsl;
};

template <typename Integer>
std::optional<Integer> parseInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    Integer value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::variant<double, UsageError> parseInstant(std::string_view text) {
    const std::optional<double> date = parseInstantText(text);
    if (!date) {
        return UsageError{fmt::format(
            "--at: expected an ISO 8601 UTC time like 2024-01-01T00:00:00Z or @SECONDS, got "
            "\"{}\"",
            text)};
    }
    if (!inSupportedYears(*date))
        return UsageError{fmt::format("--at: \"{}\" lies outside the years 1800 to 3000", text)};
    return *date;
}

std::variant<CuriosityTime, UsageError> parseCuriosityTime(
    std::span<const std::string_view> values) {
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

std::variant<Options, UsageError> parseArguments(std::span<const std::string_view> args) {
    Options options;
    bool sawAt = false;
    bool sawLongitude = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const auto once = [&](bool& seen) -> std::optional<UsageError> {
            if (seen) return UsageError{fmt::format("{} is given more than once", arg)};
            seen = true;
            return std::nullopt;
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--at") {
            if (auto error = once(sawAt)) return *error;
            if (i + 1 >= args.size()) return UsageError{"--at needs a value (a UTC time)"};
            auto parsed = parseInstant(args[++i]);
            if (auto* error = std::get_if<UsageError>(&parsed)) return *error;
            options.at = std::get<double>(parsed);
        } else if (arg == "--west-longitude") {
            if (auto error = once(sawLongitude)) return *error;
            if (i + 1 >= args.size())
                return UsageError{"--west-longitude needs a value (degrees west)"};
            const std::string_view text = args[++i];
            const auto degrees = parseReal(text);
            if (!degrees || *degrees < -360 || *degrees > 360) {
                return UsageError{fmt::format(
                    "--west-longitude: expected degrees west from -360 to 360, got \"{}\"", text)};
            }
            options.westLongitude = degrees;
        } else if (arg == "--from-msl") {
            if (options.fromMsl) return UsageError{"--from-msl is given more than once"};
            if (args.size() - i - 1 < 4)
                return UsageError{"--from-msl needs four values: SOL HOURS MINUTES SECONDS"};
            auto parsed = parseCuriosityTime(args.subspan(i + 1, 4));
            if (auto* error = std::get_if<UsageError>(&parsed)) return *error;
            options.fromMsl = std::get<CuriosityTime>(parsed);
            i += 4;
        } else if (arg.starts_with("-")) {
            return UsageError{fmt::format("unknown option \"{}\"", arg)};
        } else {
            return UsageError{fmt::format("unexpected argument \"{}\"", arg)};
        }
    }
    if (options.fromMsl && (sawAt || sawLongitude)) {
        return UsageError{fmt::format("--from-msl cannot be combined with {}",
                                      sawAt ? "--at" : "--west-longitude")};
    }
    return options;
}

// "hh:mm:ss" of an hour value; negative values keep their sign.
std::string clockText(double hours) {
    const auto totalSeconds = static_cast<long long>(std::floor(std::fabs(hours) * 3600));
    return fmt::format("{}{:02d}:{:02d}:{:02d}", hours < 0 ? "-" : "", totalSeconds / 3600,
                       totalSeconds / 60 % 60, totalSeconds % 60);
}

std::string labelJson(const SolLabel& label) {
    // Label texts hold only digits, '-' and ':', which need no escaping.
    return fmt::format("{{\"sol\": \"{}\", \"time\": \"{}\"}}", label.sol, label.time);
}

void printMarsTime(std::FILE* out, double date, const std::optional<double>& westLongitude,
                   bool json) {
    const MarsTime t = MarsTimeConversion::getMarsTime(date, westLongitude.value_or(0));
    const SolLabel opportunity = opportunityLabel(date);
    const SolLabel curiosity = curiosityLabel(date);
    const SolLabel perseverance = perseveranceLabel(date);
    if (json) {
        fmt::print(out,
                   "{{\"jdut\": {:.17g}, \"tt_utc_diff\": {:.17g}, \"jdtt\": {:.17g}, "
                   "\"deltaJ2000\": {:.17g}, \"marsMeanAnomaly\": {:.17g}, "
                   "\"angleFictiousMeanSun\": {:.17g}, \"pbs\": {:.17g}, \"v_M_diff\": {:.17g}, "
                   "\"ls\": {:.17g}, \"eot\": {:.17g}, \"msd\": {:.17g}, \"mtc\": {:.17g}, "
                   "\"lmst\": {:.17g}, \"ltst\": {:.17g}, \"labels\": {{\"opportunity\": {}, "
                   "\"curiosity\": {}, \"perseverance\": {}}}}}\n",
                   t.jdut, t.tt_utc_diff, t.jdtt, t.deltaJ2000, t.marsMeanAnomaly,
                   t.angleFictiousMeanSun, t.pbs, t.v_M_diff, t.ls, t.eot, t.msd, t.mtc, t.lmst,
                   t.ltst, labelJson(opportunity), labelJson(curiosity), labelJson(perseverance));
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
    if (json)
        fmt::print(out, "{{\"utc_seconds\": {:.17g}, \"utc\": \"{}\"}}\n", date,
                   formatIso8601(date));
    else
        fmt::print(out, "{}\n", formatIso8601(date));
    return EXIT_OK;
}

}  // namespace

int run(std::span<const std::string_view> arguments, double now, std::FILE* out, std::FILE* err) {
    auto parsed = parseArguments(arguments);
    if (auto* error = std::get_if<UsageError>(&parsed)) {
        fmt::print(err, "mars-time: {}\n", error->message);
        return EXIT_USAGE;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.help) {
        fmt::print(out, "{}", USAGE);
        return EXIT_OK;
    }
    if (options.fromMsl) return printUtcOfCuriosityTime(out, err, *options.fromMsl, options.json);
    // Library diagnostics go straight to standard output; keep the results after them.
    std::fflush(stdout);
    printMarsTime(out, options.at.value_or(now), options.westLongitude, options.json);
    std::fflush(out);
    return EXIT_OK;
}

}  // namespace marstime::cli
