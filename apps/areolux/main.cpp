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
#include "app/details_scene_view.h"
#include "globe/view/mars_view.h"
#include "platform/commandline/qt_command_line.h"
#include "platform/resources/resource_directory.h"
#include "platform/scene/gl/scene_view.h"
#include "platform/scene/gl/surface_format.h"
#include "app/areolux_window.h"

namespace {

// Reads the VmRSS line of /proc/self/status, given in kB, and divides by 1024 into whole
// megabytes: "VmRSS:   184320 kB" gives 180. A missing file or line gives 0, so the report prints
// 0 MB instead of failing.
long residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong() / 1024;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Started first so that every time in the report is measured from the same point in the
    // process.
    QElapsedTimer sinceStart;
    sinceStart.start();

    QCommandLineParser parser;
    QCommandLineOption goTo(QStringLiteral("goto"),
                            QStringLiteral("Open turned to PLACE: a landmark's name (the best match; typos and accents "
                                           "forgiven) or a position such as \"18.4N, 77.5E\"."),
                            QStringLiteral("PLACE"));
    parser.addOption(goTo);
    // For the start-up benchmark: report the time to the globe's first frame on screen, then quit.
    QCommandLineOption startupReport(QStringLiteral("startup-report"));
    startupReport.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(startupReport);
    if (const auto status = platform::commandline::parseQt(
            parser, QStringLiteral("areolux"),
            QStringLiteral("Areolux, a reference atlas of Mars: the planet as a 3D globe with its named places, map "
                           "layers, and the moons Phobos and Deimos."),
            argc, argv)) {
        return *status;
    }
    // Only options are accepted; the first stray word is named in the usage error.
    if (!parser.positionalArguments().isEmpty()) {
        return platform::commandline::qtUsageError(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().front()));
    }
    // Checked before the QApplication is constructed, so a missing display ends with one line and
    // status 1; a set QT_QPA_PLATFORM counts as a display, as with offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "areolux: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset)\n");
        return 1;
    }
    // Fails before anything is built, naming AREOLUX_RESOURCES as the way to point at the
    // resources.
    if (!platform::ResourceDirectory::located()) {
        std::fprintf(stderr, "areolux: the resource directory was not found (set AREOLUX_RESOURCES)\n");
        return 1;
    }

    scene::useSceneSurfaceFormatByDefault();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Areolux"));
    // The launcher entry and icon of the installed program (desktop/org.areolux.Areolux.*).
    QApplication::setDesktopFileName(QStringLiteral("org.areolux.Areolux"));
    // Covers argument checks and the application object; the later stamps add the catalogue, the
    // window and the frame on top of it.
    const qint64 applicationMs = sinceStart.elapsed();

    app::AreoluxApp areolux(MarsDataManager::shared(), imaging::CachedMemoryImage::shared());
    // Closing the last window is what ends application.exec below.
    QObject::connect(&areolux, &app::AreoluxApp::lastWindowClosed, &application, &QCoreApplication::quit);
    const bool report = parser.isSet(startupReport);
    // The report times the catalogue on its own: the loader reads every landmark on its first use
    // (the window factory's first step), so reading them first changes nothing but the clock.
    if (report) MarsDataManager::shared().allLandmarks();
    const qint64 catalogueMs = sinceStart.elapsed();
    // start returns the first window, which --goto turns and the report watches; a goTo that finds
    // no match only warns, and the window stays open.
    ui::AreoluxWindow* first = areolux.start();
    const qint64 windowMs = sinceStart.elapsed();
    if (parser.isSet(goTo) && !first->goTo(parser.value(goTo), areolux.searchIndex())) {
        std::fprintf(stderr, "areolux: --goto '%s': no landmark or position like that; starting without it\n",
                     qPrintable(parser.value(goTo)));
    }

    if (report) {
        // Reports once the first window's globe has put its first frame on screen, then leaves.
        qint64 exposedMs = -1;
        // A 1 ms timer polls until the window has a handle and is exposed, then stops and records
        // exposedMs once; parenting it to the application ties its lifetime to the application's.
        QTimer* poll = new QTimer(&application);
        // The lambda captures first, sinceStart and exposedMs by reference; they are locals of
        // main that outlive application.exec.
        QObject::connect(poll, &QTimer::timeout, &application, [&, poll] {
            if (!first->windowHandle() || !first->windowHandle()->isExposed()) return;
            poll->stop();
            exposedMs = sinceStart.elapsed();
        });
        poll->start(1);
        bool reported = false;
        // Runs at whichever of frameSwapped and openGLUnavailable fires first; later calls find
        // reported set and return. If exposure was never seen, the frame time stands in for
        // "window exposed", and the last line names what was shown with the frame time.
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
        // The globe's SceneView is reached through the first window's content, details scene and
        // Mars view.
        scene::SceneView& globe = first->contentView().detailsSceneView().marsView().sceneView();
        QObject::connect(&globe, &scene::SceneView::frameSwapped, &application, [&] { reportAndQuit("globe"); });
        // Without OpenGL 3.3 there is no frame to wait for: the window with its notice is what shows.
        QObject::connect(&globe, &scene::SceneView::openGLUnavailable, &application,
                         [&] { reportAndQuit("window"); });
    }
    return application.exec();
}
