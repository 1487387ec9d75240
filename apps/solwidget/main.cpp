// solwidget: the Mars Day widget on the desktop, or one entry rendered or printed.

#include "command_line.h"

#include "platform/commandline/qt_command_line.h"
#include "platform/foundation/whole_image_file.h"
#include "platform/widgetkit/autostart_entry.h"
#include "platform/widgetkit/instance_store.h"
#include "platform/widgetkit/view.h"
#include "platform/widgetkit/widget_window.h"
#include "widget/mars_day.h"
#include "widget/mars_day_entry_view.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLockFile>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace platform::widgetkit;

// The desktop entry and icon name of the installed program.
constexpr const char* kDesktopId = "org.areolux.SolWidget";

// The instance's login item: this very program, started again on this instance.
AutostartEntry autostartEntry(const std::string& instance) {
    // The login item starts this same executable with --instance. Its file name carries the
    // instance, e.g. org.areolux.SolWidget.work.desktop, so instances keep separate entries; the
    // default instance is named "SolWidget", the others "SolWidget (work)".
    AutostartLaunch launch;
    launch.program = QCoreApplication::applicationFilePath().toStdString();
    launch.arguments = {"--instance", instance};
    launch.name = instance == "default" ? "SolWidget" : "SolWidget (" + instance + ")";
    launch.comment = "The sol and local time of a Mars rover on the desktop";
    launch.icon = kDesktopId;
    return AutostartEntry(AutostartEntry::defaultDirectory() / (std::string(kDesktopId) + "." + instance + ".desktop"),
                          std::move(launch));
}

// value_or evaluates its argument anyway, so the clock is read even when --at was given, but only
// the given value is returned.
double nowOr(const std::optional<double>& at) { return at.value_or(SystemClock().now()); }

int print(const solwidget::PrintCommand& command) {
    // print ignores the background and always takes the small family's light text; it writes one
    // line to standard output and always returns 0.
    const widget::MarsDayEntryView view({nowOr(command.at), widget::BackgroundColor::unspecified, command.rover},
                                        nullptr);
    std::printf("%s\n", view.text({WidgetFamily::systemSmall, ColorScheme::light}).toStdString().c_str());
    return 0;
}

int render(int argc, char** argv, const solwidget::RenderCommand& command) {
    // Rendering needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const widget::MarsDay marsDay;
    const auto view = marsDay.content({nowOr(command.at), command.bgColor, command.rover});
    const QImage image = renderWidget(*view, {command.family, command.colorScheme}, command.scale);
    // A write failure prints the message from writeWholeImageFile and exits 1.
    if (const auto why = platform::writeWholeImageFile(image, command.out)) {
        std::fprintf(stderr, "solwidget: %s\n", why->c_str());
        return 1;
    }
    return 0;
}

int host(int argc, char** argv, const solwidget::HostCommand& command) {
    // A set QT_QPA_PLATFORM counts as a display; without any of the three the host stops before
    // QApplication and points to render and print.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "solwidget: no display to show the widget on (render and print work without one)\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));

    const widget::MarsDayBundle bundle;
    const auto widgets = bundle.body();
    // The first widget of the bundle supplies the configuration used for the store, the defaults
    // and the window.
    const std::shared_ptr<const WidgetConfiguration> configuration = widgets.front()->body();

    InstanceStore store(InstanceStore::defaultDirectory("solwidget"), configuration->intentDefinition());
    std::error_code ec;
    // A failure is kept in ec and not reported here; if the directory is missing, it shows up as
    // the lock below failing.
    std::filesystem::create_directories(store.directory(), ec);
    QLockFile lock(QString::fromStdString((store.directory() / (command.instance + ".lock")).string()));
    // With a stale lock time of 0 the lock is never treated as stale because of its age, and
    // tryLock(0) returns at once, so a second copy of a running instance exits 1 immediately.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        std::fprintf(stderr, "solwidget: the widget instance \"%s\" is already on the desktop\n",
                     command.instance.c_str());
        return 1;
    }

    // The defaults for an instance never saved are the configuration's kind and its first
    // supported family.
    InstanceConfiguration defaults;
    defaults.kind = configuration->kind();
    defaults.family = configuration->supportedFamilies().front();
    const auto loaded = store.load(command.instance, defaults);
    // A load error is only reported; if nothing was found, the loaded configuration is saved right
    // away, and a save error is reported without stopping the widget.
    if (!loaded.error.empty()) std::fprintf(stderr, "solwidget: %s\n", loaded.error.c_str());
    if (!loaded.found) {
        if (const auto error = store.save(command.instance, loaded.configuration); !error.empty()) {
            std::fprintf(stderr, "solwidget: %s\n", error.c_str());
        }
    }

    const SystemClock clock;
    WidgetWindow window(configuration, store, command.instance, loaded.configuration, clock,
                        autostartEntry(command.instance));
    window.show();
    return app.exec();
}

}  // namespace

// Print needs no application object, render makes a QGuiApplication and host a QApplication, so
// each command builds only what it uses; usage errors go through qtUsageError before any of them.
int main(int argc, char** argv) {
    QCommandLineParser parser;
    solwidget::addOptions(parser);
    if (const auto status = platform::commandline::parseQt(parser, QStringLiteral("solwidget"),
                                                           QString::fromUtf8(solwidget::kDescription), argc, argv)) {
        return *status;
    }
    const auto command = solwidget::readCommand(parser);
    if (const auto* error = std::get_if<solwidget::UsageError>(&command)) {
        return platform::commandline::qtUsageError(QString::fromStdString(error->message));
    }
    if (const auto* p = std::get_if<solwidget::PrintCommand>(&command)) return print(*p);
    if (const auto* r = std::get_if<solwidget::RenderCommand>(&command)) return render(argc, argv, *r);
    return host(argc, argv, std::get<solwidget::HostCommand>(command));
}
