/*
 * Turns a parsed solwidget command line into one Command: readCommand takes host, render or print
 * from the positional word, refuses any option whose commands field does not name that command,
 * and then hands off to readRender, readPrint or readHost. These read through a Reader, which
 * returns option values only while no error is recorded, so the UsageError names the first bad
 * argument and later reads are skipped. addOptions registers the same kOptions table with the
 * parser, so help, parsing and the per-command check share one list. parseInstant turns ISO 8601
 * text into seconds since the Unix epoch, taking text without an offset as UTC.
 */
#include "command_line.h"

#include "platform/widgetkit/instance_store.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>

namespace solwidget {

using platform::widgetkit::ColorScheme;
using platform::widgetkit::WidgetFamily;

const char* const kDescription =
    "Shows the current sol and local time of a Mars rover as a desktop widget.\n"
    "Right-click the widget for its settings, its size, \"Start at Login\" and \"Remove Widget\".\n"
    "\n"
    "Commands (instead of showing the widget):\n"
    "  render  draws one entry offscreen into a PNG (no display needed)\n"
    "  print   prints the widget's text, e.g. \"PERSEVERANCE Sol 1018 19:23\"";

namespace {

struct OptionSpec {
    const char* name;
    const char* description;
    const char* valueName;
    const char* commands;  // where it applies: "host", "render", "print", space-separated
};

// Each option takes a value; readCommand walks this list in this order, so when several misplaced
// options are given, the one listed first here is reported, not the one typed first.
constexpr std::array kOptions = {
    OptionSpec{"instance",
               "The widget instance to show (default \"default\"); each keeps its own rover, background, size, "
               "position and start at login.",
               "NAME", "host"},
    OptionSpec{"out", "render: the PNG file to write (required).", "FILE.png", "render"},
    OptionSpec{"family", "render: the size, small, medium or large (default small).", "FAMILY", "render"},
    OptionSpec{"rover", "render, print: 0 default (Perseverance), 1 Opportunity, 2 Curiosity, 3 Perseverance.", "N",
               "render print"},
    OptionSpec{"bg",
               "render: background, 0 default, 1 red, 2 blue, 3 green, 4 orange, 5 white, 6 dark gray, 7 system.",
               "N", "render"},
    OptionSpec{"at",
               "render, print: the instant, e.g. 2024-01-01T00:00:00Z (UTC unless an offset is given; years 1800 "
               "to 2999; default now).",
               "TIME", "render print"},
    OptionSpec{"scale", "render: device pixels per logical pixel, 0.25 to 8 (default 1).", "S", "render"},
    OptionSpec{"appearance", "render: light or dark (default light).", "APPEARANCE", "render"},
};

// from_chars must consume the whole text: "12" gives 12, while "12a", "+3", " 3" and "" give
// nullopt, and so does a number beyond long long; "-1" is accepted and left to the caller's range
// check.
std::optional<long long> parseInteger(const std::string& text) {
    long long value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// The same whole-text rule for decimals; from_chars also reads "inf" and "nan", which isfinite
// refuses, and "1e400" fails with an out-of-range error.
std::optional<double> parseNumber(const std::string& text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Reads the values of the options that were given; the first mistake stops it.
class Reader {
public:
    explicit Reader(const QCommandLineParser& parser) : parser_(parser) {}

    // Returns nothing once an error is recorded, so no read after the first mistake can add a
    // message; an option that was not given also returns nothing and leaves the command's default
    // in place.
    std::optional<std::string> value(const char* name) const {
        if (!error_.empty() || !parser_.isSet(QString::fromLatin1(name))) return std::nullopt;
        return parser_.value(QString::fromLatin1(name)).toStdString();
    }

    // Text that is not an integer and a value decode rejects share one message naming 0 to last,
    // e.g. "--rover 'x': expected an integer from 0 to 3"; on either, out keeps its default.
    template <typename Enum>
    void readEnum(const char* name, long long last, std::optional<Enum> (*decode)(long long), Enum& out) {
        const auto text = value(name);
        if (!text) return;
        const auto raw = parseInteger(*text);
        const auto decoded = raw ? decode(*raw) : std::nullopt;
        if (!decoded) return fail(fmt::format("--{} '{}': expected an integer from 0 to {}", name, *text, last));
        out = *decoded;
    }

    // out is assigned before the range check, so a parsed but out-of-range instant stays in out;
    // the recorded error is what keeps the command from being used. The lower bound passes and the
    // upper does not: 3000-01-01T00:00:00Z is refused, 2999-12-31T23:59:59Z accepted.
    void readInstant(std::optional<double>& out) {
        // The Mars time of the labels is defined from 1800 to 3000.
        constexpr double kEarliestInstant = -5364662400.0;  // 1800-01-01T00:00:00Z
        constexpr double kLatestInstant = 32503680000.0;    // 3000-01-01T00:00:00Z
        const auto text = value("at");
        if (!text) return;
        out = parseInstant(*text);
        if (!out) {
            fail(fmt::format("--at '{}': expected an ISO 8601 date and time, e.g. 2024-01-01T00:00:00Z", *text));
        } else if (*out < kEarliestInstant || *out >= kLatestInstant) {
            fail(fmt::format("--at '{}': the widget shows instants from the year 1800 to 2999", *text));
        }
    }

    // Keeps only the first message, so the order of reads decides which mistake is reported.
    void fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }
    const std::string& error() const { return error_; }

private:
    const QCommandLineParser& parser_;
    std::string error_;
};

// --out is read last and its absence checked after all other errors, so a bad --scale is reported
// ahead of a missing --out.
Command readRender(const QCommandLineParser& parser) {
    RenderCommand command;
    Reader reader(parser);
    if (const auto family = reader.value("family")) {
        // familyFromName may return other families, but only the three system sizes are accepted
        // here.
        const auto decoded = platform::widgetkit::familyFromName(*family);
        if (!decoded || (*decoded != WidgetFamily::systemSmall && *decoded != WidgetFamily::systemMedium &&
                         *decoded != WidgetFamily::systemLarge)) {
            reader.fail(fmt::format("--family '{}': expected small, medium or large", *family));
        } else {
            command.family = *decoded;
        }
    }
    reader.readEnum("rover", 3, &widget::roverFromRawValue, command.rover);
    reader.readEnum("bg", 7, &widget::backgroundColorFromRawValue, command.bgColor);
    reader.readInstant(command.at);
    if (const auto scale = reader.value("scale")) {
        const auto number = parseNumber(*scale);
        // Both ends are allowed: 0.25 and 8 pass, 8.01 fails.
        if (!number || *number < 0.25 || *number > 8) {
            reader.fail(fmt::format("--scale '{}': expected a number from 0.25 to 8", *scale));
        } else {
            command.scale = *number;
        }
    }
    if (const auto appearance = reader.value("appearance")) {
        if (*appearance == "light" || *appearance == "dark") {
            command.colorScheme = *appearance == "dark" ? ColorScheme::dark : ColorScheme::light;
        } else {
            reader.fail(fmt::format("--appearance '{}': expected light or dark", *appearance));
        }
    }
    if (const auto out = reader.value("out")) command.out = *out;
    if (!reader.error().empty()) return UsageError{reader.error()};
    if (command.out.empty()) return UsageError{"render needs --out FILE.png"};
    return command;
}

Command readPrint(const QCommandLineParser& parser) {
    PrintCommand command;
    Reader reader(parser);
    reader.readEnum("rover", 3, &widget::roverFromRawValue, command.rover);
    reader.readInstant(command.at);
    if (!reader.error().empty()) return UsageError{reader.error()};
    return command;
}

// Returns its error directly instead of through the Reader; without --instance the command keeps
// "default".
Command readHost(const QCommandLineParser& parser) {
    HostCommand command;
    Reader reader(parser);
    if (const auto instance = reader.value("instance")) {
        if (!platform::widgetkit::InstanceStore::isValidInstanceName(*instance)) {
            return UsageError{fmt::format(
                "--instance '{}': use 1 to 64 letters, digits, '.', '_' or '-', not starting with '.'", *instance)};
        }
        command.instance = *instance;
    }
    return command;
}

}  // namespace

// Every option is added with a value name, so each takes a value; descriptions are read as UTF-8,
// names and value names as Latin-1.
void addOptions(QCommandLineParser& parser) {
    for (const OptionSpec& option : kOptions) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(option.name), QString::fromUtf8(option.description),
                                            QString::fromLatin1(option.valueName)));
    }
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("render or print (see above)."),
                                 QStringLiteral("[render|print]"));
}

// Text with no offset comes back as local time, and setTimeZone(utc) keeps the same wall-clock
// reading but takes it as UTC, so "2024-01-01T00:00:00" and "2024-01-01T00:00:00Z" both give
// 1704067200; dividing milliseconds by 1000 keeps fractions, so ".5" adds 0.5.
std::optional<double> parseInstant(const std::string& text) {
    QDateTime date = QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs);
    if (!date.isValid()) return std::nullopt;
    if (date.timeSpec() == Qt::LocalTime) date.setTimeZone(QTimeZone::utc());
    return static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0;
}

// Two or more positionals name the second as unexpected. With none the command is host, and the
// word check applies only when one was typed, so an explicit "host" is an unknown command.
Command readCommand(const QCommandLineParser& parser) {
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) return UsageError{fmt::format("unexpected argument '{}'", positional[1].toStdString())};
    const std::string command = positional.isEmpty() ? "host" : positional.front().toStdString();
    if (command != "render" && command != "print" && !positional.isEmpty()) {
        return UsageError{fmt::format("unknown command '{}': expected render or print", command)};
    }
    // An option meant for another command is a mistake, not something to ignore.
    for (const OptionSpec& option : kOptions) {
        const std::string_view applies = option.commands;
        // find is a substring search in the space-separated list: "render print" contains "print".
        // Only --instance lists host, so any other option given without a command gets "needs the
        // render or print command".
        if (parser.isSet(QString::fromLatin1(option.name)) && applies.find(command) == std::string_view::npos) {
            return UsageError{command == "host"
                                  ? fmt::format("--{} needs the render or print command", option.name)
                                  : fmt::format("--{} does not apply to {}", option.name, command)};
        }
    }
    if (command == "render") return readRender(parser);
    if (command == "print") return readPrint(parser);
    return readHost(parser);
}

}  // namespace solwidget
