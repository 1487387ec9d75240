#include "platform/commandline/qt_command_line.h"

#include "platform/commandline/project_version.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>

namespace platform::commandline {

namespace {

constexpr int kExitUsage = 2;

void write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

// QCommandLineParser takes the program's name for its usage line from the running application;
// a plain core application, made only for this and named as the program is typed, needs no
// display.
QString helpText(const QCommandLineParser& parser, const QString& program) {
    if (QCoreApplication::instance() != nullptr) return parser.helpText();
    QByteArray name = program.toLocal8Bit();
    char* arguments[] = {name.data(), nullptr};
    int count = 1;
    QCoreApplication app(count, arguments);
    return parser.helpText();
}

// Options Qt itself takes on every program (-platform xcb, -style Fusion, ...) are accepted and
// left to the application object; they are not listed in --help.
void addQtOwnOptions(QCommandLineParser& parser) {
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "display", "style", "stylesheet",
                             "qwindowgeometry", "qwindowtitle", "qwindowicon", "session"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : {"reverse", "nograb", "dograb", "sync"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

}  // namespace

std::optional<int> parseQt(QCommandLineParser& parser, const QString& program, const QString& description,
                           int argc, const char* const* argv) {
    QCoreApplication::setApplicationName(program);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kProjectVersion));
    parser.setApplicationDescription(description);
    // Qt's own options are single-dash words (-platform); so are ours when typed that way.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    addQtOwnOptions(parser);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();

    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (!parser.parse(arguments)) {
        // Qt names an unknown option without its dashes; the user typed them.
        const QStringList unknown = parser.unknownOptionNames();
        if (unknown.isEmpty()) return qtUsageError(parser.errorText());
        const QString& name = unknown.front();
        return qtUsageError(QStringLiteral("unknown option '%1%2'").arg(name.size() == 1 ? "-" : "--", name));
    }
    // QCommandLineParser also knows --help-all, which only its process() would answer.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        write(stdout, helpText(parser, program));
        return 0;
    }
    if (parser.isSet(version)) {
        write(stdout, program + QLatin1Char(' ') + QString::fromLatin1(kProjectVersion) + QLatin1Char('\n'));
        return 0;
    }
    return std::nullopt;
}

int qtUsageError(const QString& message) {
    QString line = message.trimmed();
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    write(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + line + QLatin1Char('\n'));
    return kExitUsage;
}

IntegerOption integerOption(const QCommandLineParser& parser, const QString& option, long long low, long long high) {
    const QString text = parser.value(option);
    bool ok = false;
    const long long value = text.toLongLong(&ok);
    if (ok && value >= low && value <= high) return {value, {}};
    return {std::nullopt, QStringLiteral("--%1 '%2': expected a whole number from %3 to %4")
                              .arg(option, text, QString::number(low), QString::number(high))};
}

NumberOption numberOption(const QCommandLineParser& parser, const QString& option, double low, double high) {
    const QString text = parser.value(option);
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok && std::isfinite(value) && value >= low && value <= high) return {value, {}};
    return {std::nullopt,
            QStringLiteral("--%1 '%2': expected a number from %3 to %4").arg(option, text).arg(low).arg(high)};
}

}  // namespace platform::commandline
