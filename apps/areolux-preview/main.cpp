// areolux-preview: shows a picture or a USD model the way Areolux's file preview does.
//
//   areolux-preview FILE                                  the preview window
//   areolux-preview --snapshot OUT.png [--size WxH] FILE  what it would show, drawn offscreen
//
// Exit status: 0 when the file was shown, 2 with one line on standard error for a bad argument or
// a file the preview refuses, 1 when a snapshot cannot be drawn or written.

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <variant>

#include "platform/commandline/qt_command_line.h"
#include "platform/foundation/whole_image_file.h"
#include "preview/document_preview.h"
#include "preview/preview_content.h"
#include "preview/preview_snapshot.h"
#include "preview/preview_window.h"
#include "platform/scene/gl/surface_format.h"

namespace {

// Upper bound on each side of a snapshot; parseSize refuses anything larger, and the --size error
// message quotes this same number.
constexpr int kMaximumSnapshotSide = 8192;

// Prints one line with the program's prefix to standard error and hands the status back, so
// callers can write return fail(2, ...); 2 is used for bad arguments and refused files, 1 for
// snapshots that cannot be drawn or written.
int fail(int status, const QString& line) {
    std::fprintf(stderr, "areolux-preview: %s\n", qPrintable(line));
    return status;
}

// Splits on a lowercase 'x' only, so "1024X768" or "1024x768x2" give nullopt; both sides must be
// integers from 1 to kMaximumSnapshotSide, e.g. "640x480" gives QSize(640, 480) while "0x480" and
// "9000x10" are refused.
std::optional<QSize> parseSize(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2) return std::nullopt;
    bool okWidth = false, okHeight = false;
    const int width = parts[0].toInt(&okWidth), height = parts[1].toInt(&okHeight);
    if (!okWidth || !okHeight || width < 1 || height < 1 || width > kMaximumSnapshotSide || height > kMaximumSnapshotSide)
        return std::nullopt;
    return QSize(width, height);
}

// The checked command line: an empty snapshot means the window is wanted, and size is always
// filled (from the 1024x768 default when --size is absent) even though only the snapshot uses it.
struct Request {
    QString file;
    std::optional<QString> snapshot;
    QSize size;
};

// The command line read and checked, with no display needed: help, version and mistakes are
// answered here with the status to exit with.
std::variant<Request, int> readCommandLine(int argc, char** argv) {
    QCommandLineParser parser;
    const QCommandLineOption snapshot(QStringLiteral("snapshot"),
                                      QStringLiteral("Draw what the preview would show into <OUT.png> and exit, without a window."),
                                      QStringLiteral("OUT.png"));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("The snapshot's size in pixels (default 1024x768)."),
                                  QStringLiteral("WxH"), QStringLiteral("1024x768"));
    parser.addOption(snapshot);
    parser.addOption(size);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The file to preview."));
    // A value from parseQt is the status to exit with, passed on unchanged; no value means the
    // options were read and the checks below go on.
    if (const auto status = platform::commandline::parseQt(
            parser, QStringLiteral("areolux-preview"),
            QStringLiteral("Shows a picture (JPEG, PNG, GIF, TIFF, WebP, HEIF) or a 3D model (USDZ, or a USD text layer) "
                           "as Areolux's file preview does. Drag to turn a model, wheel or pinch to zoom, double click to "
                           "reset; Escape or Space closes."),
            argc, argv)) {
        return *status;
    }
    const QStringList files = parser.positionalArguments();
    // Exactly one file is required; none and several get different messages, e.g. two files give
    // "give one file, not 2".
    if (files.size() != 1)
        return fail(2, files.isEmpty() ? QStringLiteral("no file given") : QStringLiteral("give one file, not %1").arg(files.size()));
    Request request;
    request.file = files.front();
    // The size is checked before asking whether --snapshot was given, so an unreadable --size
    // without --snapshot reports the size error first; the default "1024x768" always passes here.
    const std::optional<QSize> snapshotSize = parseSize(parser.value(size));
    if (!snapshotSize)
        return fail(2, QStringLiteral("--size: \"%1\" is not WxH with sides of 1 to %2 pixels").arg(parser.value(size)).arg(kMaximumSnapshotSide));
    request.size = *snapshotSize;
    if (parser.isSet(size) && !parser.isSet(snapshot)) return fail(2, QStringLiteral("--size applies only with --snapshot"));
    if (parser.isSet(snapshot)) {
        request.snapshot = parser.value(snapshot);
        // Only the extension is checked, case-insensitively, so "OUT.PNG" passes; a missing
        // directory is found only when the image is written.
        if (!request.snapshot->endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
            return fail(2, QStringLiteral("--snapshot: \"%1\" must name a .png file").arg(*request.snapshot));
    }
    // isFile is false for directories as well as missing paths, and both are reported as "no such
    // file" with status 2.
    if (!QFileInfo(request.file).isFile()) return fail(2, QStringLiteral("%1: no such file").arg(request.file));
    return request;
}

// The offscreen platform must be chosen before QGuiApplication is constructed, since Qt picks its
// platform plugin then; an existing QT_QPA_PLATFORM is left alone and means the run does not count
// as headless.
int snapshot(int argc, char** argv, const Request& request, const preview::PreviewContent& content) {
    // Without a display the snapshot draws on Qt's offscreen platform: pictures need nothing
    // more, a model needs OpenGL, which here comes with a display.
    const bool headless = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
                          qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (headless) qputenv("QT_QPA_PLATFORM", "offscreen");
    scene::useSceneSurfaceFormatByDefault();
    QGuiApplication app(argc, argv);
    QString error;
    // A null image means drawing failed, with the reason in error; the xvfb-run hint is appended
    // only when this function chose the offscreen platform.
    const QImage image = preview::renderPreviewSnapshot(content, request.size, &error);
    if (image.isNull())
        return fail(1, QStringLiteral("%1: cannot draw the snapshot: %2%3")
                           .arg(request.file, error, headless ? QStringLiteral(" (there is no display; try xvfb-run)") : QString()));
    // writeWholeImageFile returns a message on failure and nothing on success; QFile::encodeName
    // turns the name into the file system's encoding before it becomes a std::string.
    if (const auto why = platform::writeWholeImageFile(image, QFile::encodeName(*request.snapshot).toStdString()))
        return fail(1, QString::fromStdString(*why));
    return 0;
}

int window(int argc, char** argv, const Request& request) {
    scene::useSceneSurfaceFormatByDefault();
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Areolux Preview"));
    preview::DocumentPreview preview;
    bool refused = false;
    // Dismissing the preview ends the event loop, so app.exec below returns.
    QObject::connect(&preview, &preview::DocumentPreview::dismissed, &app, &QApplication::quit);
    preview.setDocument(request.file);
    // The lambda holds refused and request by reference; both outlive it because app.exec runs
    // inside this function, and a refusal is printed each time contentShown fires with one.
    if (auto* shown = qobject_cast<preview::PreviewWindow*>(preview.window())) {
        QObject::connect(shown, &preview::PreviewWindow::contentShown, shown, [&refused, shown, &request] {
            if (const std::optional<QString> why = shown->refusal()) {
                refused = true;
                std::fprintf(stderr, "areolux-preview: %s: %s\n", qPrintable(request.file), qPrintable(*why));
            }
        });
    }
    const int status = app.exec();
    // A refusal overrides whatever exec returned with 2, matching the snapshot path, where
    // MessageContent also exits with 2.
    return refused ? 2 : status;
}

}  // namespace

int main(int argc, char** argv) {
    Request request;
    std::optional<preview::PreviewContent> content;
    {
        // Checked before any display is opened, so that mistakes and refusals need none.
        QCoreApplication app(argc, argv);
        // The QCoreApplication above is destroyed at the end of this block, before snapshot or
        // window constructs its own application object; request and content are declared outside
        // the block so they survive it.
        auto read = readCommandLine(argc, argv);
        if (const int* status = std::get_if<int>(&read)) return *status;
        request = std::get<Request>(read);
        if (request.snapshot) {
            // Only the snapshot loads the file here; a MessageContent result is a refusal,
            // reported with its description and status 2 before any display is opened, while the
            // window loads the file itself through setDocument.
            content = preview::loadPreviewContent(request.file);
            if (const auto* message = std::get_if<preview::MessageContent>(&content->shown))
                return fail(2, QStringLiteral("%1: %2").arg(request.file, message->description));
        }
    }
    // content holds a value exactly when request.snapshot does, and only the snapshot branch
    // dereferences it.
    return request.snapshot ? snapshot(argc, argv, request, *content) : window(argc, argv, request);
}
