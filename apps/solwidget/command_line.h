#pragma once
// The solwidget command line.
//   solwidget [--instance NAME]
//   solwidget render --out FILE.png [--family small|medium|large] [--rover 0..3] [--bg 0..7]
//                    [--at ISO8601] [--scale S] [--appearance light|dark]
//   solwidget print [--rover 0..3] [--at ISO8601]

#include "platform/widgetkit/view.h"
#include "platform/widgetkit/widget_family.h"
#include "widget/simple_entry.h"

#include <QCommandLineParser>

#include <optional>
#include <string>
#include <variant>

namespace solwidget {

struct HostCommand {
    std::string instance = "default";
};

struct RenderCommand {
    platform::widgetkit::WidgetFamily family = platform::widgetkit::WidgetFamily::systemSmall;
    widget::Rover rover = widget::Rover::unspecified;
    widget::BackgroundColor bgColor = widget::BackgroundColor::unspecified;
    std::optional<double> at;  // seconds since the Unix epoch; now when absent
    std::string out;
    double scale = 1.0;
    platform::widgetkit::ColorScheme colorScheme = platform::widgetkit::ColorScheme::light;
};

struct PrintCommand {
    widget::Rover rover = widget::Rover::unspecified;
    std::optional<double> at;
};

// A mistake: one line for stderr, naming the argument.
struct UsageError {
    std::string message;
};

using Command = std::variant<HostCommand, RenderCommand, PrintCommand, UsageError>;

// The program's description and options, for the help and for parsing.
extern const char* const kDescription;
void addOptions(QCommandLineParser& parser);

// The command a parsed command line asks for, its values checked.
Command readCommand(const QCommandLineParser& parser);

// "2024-01-01T00:00:00Z", with optional fraction and offset; without an offset it is UTC.
std::optional<double> parseInstant(const std::string& text);

}  // namespace solwidget
