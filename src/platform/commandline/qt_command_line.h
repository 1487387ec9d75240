#pragma once
// Command lines of the Qt programs, read with QCommandLineParser under the project's convention
// (see cli_command_line.h): -h/--help and -v/--version answer on standard output with exit
// status 0; a mistake is one line "<program>: <what is wrong>" on standard error, exit status 2.
//
// Reading happens before any QCoreApplication exists, so that the help, the version and the
// mistakes need no display and no resources:
//
//   QCommandLineParser parser;
//   ... parser.addOption(...) ...
//   if (auto status = platform::commandline::parseQt(parser, "solwidget", "Mars day ...", argc, argv))
//       return *status;

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform::commandline {

// Sets the application name and the project version, adds the help and version options, the
// description and Qt's own options (-platform, -style, ...; hidden from the help, left for the
// application object), and parses. Returns the exit status when the program must stop now.
std::optional<int> parseQt(QCommandLineParser& parser, const QString& program, const QString& description,
                           int argc, const char* const* argv);

// For mistakes found after parsing: writes "<program>: <message>" to standard error and returns
// the usage exit status.
int qtUsageError(const QString& message);

// The value of `option` converted to a number within [low, high], or an error line naming the
// option and the value ("--map 'x': expected a whole number from 0 to 1000").
struct IntegerOption {
    std::optional<long long> value;
    QString error;
};
IntegerOption integerOption(const QCommandLineParser& parser, const QString& option, long long low, long long high);
struct NumberOption {
    std::optional<double> value;
    QString error;
};
NumberOption numberOption(const QCommandLineParser& parser, const QString& option, double low, double high);

}  // namespace platform::commandline
