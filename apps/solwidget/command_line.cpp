#include "command_line.h"

#include "platform/widgetkit/instance_store.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace solwidget {

using platform::widgetkit::ColorScheme;
using platform::widgetkit::WidgetFamily;

const char* const kUsage =
    "usage: solwidget [--instance NAME]\n"
    "       solwidget render --out FILE.png [--family small|medium|large] [--rover 0..3] [--bg 0..7]\n"
    "                        [--at ISO8601] [--scale S] [--appearance light|dark]\n"
    "       solwidget print [--rover 0..3] [--at ISO8601]\n"
    "\n"
    "Shows the current sol and local time of a Mars rover as a desktop widget.\n"
    "  --instance NAME  the widget instance to show (default \"default\"); each keeps its own\n"
    "                   rover, background, size and position\n"
    "  render           draws one entry offscreen into a PNG (no display needed)\n"
    "  print            prints the widget's text, e.g. \"PERSEVERANCE Sol 1018 19:23\"\n"
    "  --rover          0 default (Perseverance), 1 Opportunity, 2 Curiosity, 3 Perseverance\n"
    "  --bg             0 default, 1 red, 2 blue, 3 green, 4 orange, 5 white, 6 dark gray, 7 system\n"
    "  --at             the instant, e.g. 2024-01-01T00:00:00Z (UTC unless an offset is given;\n"
    "                   years 1800 to 2999; default now)\n"
    "  --scale          device pixels per logical pixel, 0.25 to 8 (default 1)\n";

namespace {

std::optional<long long> parseInteger(const std::string& text) {
    long long value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<double> parseNumber(const std::string& text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Walks "--name value" pairs; every option takes exactly one value.
class Options {
public:
    Options(const std::vector<std::string>& args, std::size_t first) : args_(args), at_(first) {}

    // The next option name and its value; false at the end or on an error (see error()).
    bool next(std::string& name, std::string& value) {
        if (at_ >= args_.size() || !error_.empty()) return false;
        name = args_[at_];
        if (!name.starts_with("--")) {
            error_ = fmt::format("unexpected argument '{}'", name);
            return false;
        }
        if (at_ + 1 >= args_.size()) {
            error_ = fmt::format("{} needs a value", name);
            return false;
        }
        value = args_[at_ + 1];
        at_ += 2;
        return true;
    }
    const std::string& error() const { return error_; }
    void fail(std::string message) { error_ = std::move(message); }

private:
    const std::vector<std::string>& args_;
    std::size_t at_;
    std::string error_;
};

template <typename Enum>
bool setEnum(Options& options, const std::string& name, const std::string& value, long long last,
             std::optional<Enum> (*decode)(long long), Enum& out) {
    const auto raw = parseInteger(value);
    const auto decoded = raw ? decode(*raw) : std::nullopt;
    if (!decoded) {
        options.fail(fmt::format("{} '{}': expected an integer from 0 to {}", name, value, last));
        return false;
    }
    out = *decoded;
    return true;
}

// The Mars time of the labels is defined from 1800 to 3000.
constexpr double kEarliestInstant = -5364662400.0;  // 1800-01-01T00:00:00Z
constexpr double kLatestInstant = 32503680000.0;    // 3000-01-01T00:00:00Z

bool setInstant(Options& options, const std::string& value, std::optional<double>& out) {
    out = parseInstant(value);
    if (!out) {
        options.fail(fmt::format("--at '{}': expected an ISO 8601 date and time, e.g. 2024-01-01T00:00:00Z", value));
    } else if (*out < kEarliestInstant || *out >= kLatestInstant) {
        options.fail(fmt::format("--at '{}': the widget shows instants from the year 1800 to 2999", value));
        out.reset();
    }
    return out.has_value();
}

Command parseRender(const std::vector<std::string>& args) {
    RenderCommand command;
    Options options(args, 1);
    std::string name, value;
    while (options.next(name, value)) {
        if (name == "--family") {
            const auto family = platform::widgetkit::familyFromName(value);
            if (!family || (*family != WidgetFamily::systemSmall && *family != WidgetFamily::systemMedium &&
                            *family != WidgetFamily::systemLarge)) {
                options.fail(fmt::format("--family '{}': expected small, medium or large", value));
            } else {
                command.family = *family;
            }
        } else if (name == "--rover") {
            setEnum(options, name, value, 3, &widget::roverFromRawValue, command.rover);
        } else if (name == "--bg") {
            setEnum(options, name, value, 7, &widget::backgroundColorFromRawValue, command.bgColor);
        } else if (name == "--at") {
            setInstant(options, value, command.at);
        } else if (name == "--out") {
            command.out = value;
        } else if (name == "--scale") {
            const auto scale = parseNumber(value);
            if (!scale || *scale < 0.25 || *scale > 8) {
                options.fail(fmt::format("--scale '{}': expected a number from 0.25 to 8", value));
            } else {
                command.scale = *scale;
            }
        } else if (name == "--appearance") {
            if (value == "light" || value == "dark") {
                command.colorScheme = value == "dark" ? ColorScheme::dark : ColorScheme::light;
            } else {
                options.fail(fmt::format("--appearance '{}': expected light or dark", value));
            }
        } else {
            options.fail(fmt::format("render: unknown option {}", name));
        }
    }
    if (!options.error().empty()) return UsageError{options.error()};
    if (command.out.empty()) return UsageError{"render needs --out FILE.png"};
    return command;
}

Command parsePrint(const std::vector<std::string>& args) {
    PrintCommand command;
    Options options(args, 1);
    std::string name, value;
    while (options.next(name, value)) {
        if (name == "--rover") {
            setEnum(options, name, value, 3, &widget::roverFromRawValue, command.rover);
        } else if (name == "--at") {
            setInstant(options, value, command.at);
        } else {
            options.fail(fmt::format("print: unknown option {}", name));
        }
    }
    if (!options.error().empty()) return UsageError{options.error()};
    return command;
}

}  // namespace

std::optional<double> parseInstant(const std::string& text) {
    QDateTime date = QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs);
    if (!date.isValid()) return std::nullopt;
    if (date.timeSpec() == Qt::LocalTime) date.setTimeZone(QTimeZone::utc());
    return static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0;
}

Command parseCommandLine(const std::vector<std::string>& args) {
    if (args.empty()) return HostCommand{};
    const std::string& first = args.front();
    if (first == "--help" || first == "-h" || first == "help") return HelpCommand{};
    if (first == "render") return parseRender(args);
    if (first == "print") return parsePrint(args);

    HostCommand command;
    Options options(args, 0);
    std::string name, value;
    while (options.next(name, value)) {
        if (name == "--instance") {
            if (!platform::widgetkit::InstanceStore::isValidInstanceName(value)) {
                options.fail(fmt::format(
                    "--instance '{}': use 1 to 64 letters, digits, '.', '_' or '-', not starting with '.'", value));
            } else {
                command.instance = value;
            }
        } else {
            options.fail(fmt::format("unknown option {}", name));
        }
    }
    if (!options.error().empty()) return UsageError{options.error()};
    return command;
}

}  // namespace solwidget
