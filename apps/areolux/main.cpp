// areolux: the Mars atlas. Opens one window; File > New Window opens more.

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QWindow>

#include <cstdio>

#include "app/areolux_app.h"
#include "catalogue/mars_data_manager.h"
#include "imaging/cached_memory_image.h"
#include "platform/resources/resource_directory.h"
#include "globe/view/details_scene_view.h"
#include "globe/view/mars_view.h"
#include "platform/scene/gl/scene_view.h"
#include "platform/scene/gl/surface_format.h"
#include "ui/areolux_window.h"

namespace {

constexpr int kUsageExit = 2;

long residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong() / 1024;
    }
    return 0;
}

// Options Qt itself takes on every program (-platform xcb, -style Fusion, …) are accepted and
// left to QApplication; they are not listed in --help.
void addQtOptions(QCommandLineParser& parser)
{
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

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();

    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Areolux, a reference atlas of Mars: the planet as a 3D globe with "
                                                    "its named places, map layers, and the moons Phobos and Deimos."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    // For the start-up benchmark: report the time to the globe's first frame on screen, then quit.
    QCommandLineOption startupReport(QStringLiteral("startup-report"));
    startupReport.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(startupReport);
    addQtOptions(parser);

    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "areolux: %s (see areolux --help)\n", qPrintable(parser.errorText()));
        return kUsageExit;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "areolux: unexpected argument '%s' (see areolux --help)\n",
                     qPrintable(parser.positionalArguments().front()));
        return kUsageExit;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("areolux %s\n", AREOLUX_VERSION);
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "areolux: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset)\n");
        return 1;
    }
    if (!platform::ResourceDirectory::located()) {
        std::fprintf(stderr, "areolux: the resource directory was not found (set AREOLUX_RESOURCES)\n");
        return 1;
    }

    scene::useSceneSurfaceFormatByDefault();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Areolux"));
    QApplication::setApplicationVersion(QStringLiteral(AREOLUX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("areolux"));
    const qint64 applicationMs = sinceStart.elapsed();

    app::AreoluxApp areolux(MarsDataManager::shared(), imaging::CachedMemoryImage::shared());
    QObject::connect(&areolux, &app::AreoluxApp::lastWindowClosed, &application, &QCoreApplication::quit);
    const bool report = parser.isSet(startupReport);
    // The report times the catalogue on its own: the loader reads every landmark on its first use
    // (the window factory's first step), so reading them first changes nothing but the clock.
    if (report) MarsDataManager::shared().allLandmarks();
    const qint64 catalogueMs = sinceStart.elapsed();
    ui::AreoluxWindow* first = areolux.start();
    const qint64 windowMs = sinceStart.elapsed();

    if (report) {
        // Reports once the first window's globe has put its first frame on screen, then leaves.
        qint64 exposedMs = -1;
        QTimer* poll = new QTimer(&application);
        QObject::connect(poll, &QTimer::timeout, &application, [&, poll] {
            if (!first->windowHandle() || !first->windowHandle()->isExposed()) return;
            poll->stop();
            exposedMs = sinceStart.elapsed();
        });
        poll->start(1);
        bool reported = false;
        const auto reportAndQuit = [&](const char* what) {
            if (reported) return;
            reported = true;
            const qint64 frameMs = sinceStart.elapsed();
            std::printf("application %lld ms\ncatalogue %lld ms\nwindow built %lld ms\nwindow exposed %lld ms\n"
                        "first frame %lld ms\nresident %ld MB\n%s shown %lld ms\n",
                        static_cast<long long>(applicationMs), static_cast<long long>(catalogueMs),
                        static_cast<long long>(windowMs), static_cast<long long>(exposedMs < 0 ? frameMs : exposedMs),
                        static_cast<long long>(frameMs), residentMegabytes(), what, static_cast<long long>(frameMs));
            std::fflush(stdout);
            areolux.quit();
        };
        scene::SceneView& globe = first->contentView().detailsSceneView().marsView().sceneView();
        QObject::connect(&globe, &scene::SceneView::frameSwapped, &application, [&] { reportAndQuit("globe"); });
        // Without OpenGL 3.3 there is no frame to wait for: the window with its notice is what shows.
        QObject::connect(&globe, &scene::SceneView::openGLUnavailable, &application,
                         [&] { reportAndQuit("window"); });
    }
    return application.exec();
}
