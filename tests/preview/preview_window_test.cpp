// The file preview as a user meets it: real windows under a virtual X server, driven by real
// mouse, key, wheel and gesture events. Every test that draws leaves its picture in
// build/<preset>/tests/preview/ for review.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QWindow>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <stdexcept>

#include "fixture_packages.h"
#include "preview/document_preview.h"
#include "preview/model_viewer.h"
#include "preview/picture_viewer.h"
#include "preview/preview_snapshot.h"
#include "preview/preview_window.h"
#include "platform/scene/gl/offscreen.h"
#include "platform/scene/gl/scene_view.h"
#include "platform/scene/gl/surface_format.h"
#include "picture_headers.h"
#include "program_run.h"

using namespace preview;
using ::testing::HasSubstr;

namespace {

// Resource directory fixed at build time; the landmark pictures, the moon packages and their
// snapshots are all read from it.
const QString kResources = QStringLiteral(AREOLUX_TEST_RESOURCE_DIR);

QString outputPath(const QString& name) {
    // mkpath succeeds when the directory already exists, so every call can ask for it and saved
    // pictures always have somewhere to go.
    const QString dir = QStringLiteral(AREOLUX_BINARY_DIR "/tests/preview");
    QDir().mkpath(dir);
    return dir + "/" + name;
}

// A landmark picture from the build's resources (640 × 320).
QString landmarkPicture() {
    const QDir pictures(kResources + "/pictures");
    // Sorted by name so each run picks the same picture; an empty result gives an empty path,
    // which only the picture-viewer test checks explicitly.
    const QStringList jpgs = pictures.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    return jpgs.isEmpty() ? QString() : pictures.filePath(jpgs.front());
}

bool waitFor(const std::function<bool()>& condition, int milliseconds = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The condition is checked once more after the loop, so one that became true exactly at the
    // deadline still counts; the default limit is 20 seconds.
    return condition();
}

// The view's picture once it has drawn what `change` asked for. Frames are drawn on demand on
// the view's own thread, after the input that asks for them, so the picture is read only after
// a new one has arrived and no other followed for a while.
// Without a change, only the quiet is waited for.
QImage drawnPicture(scene::SceneView* view, const std::function<void()>& change = {}) {
    // The spy exists before `change` runs, so a swap the change triggers at once is still counted.
    QSignalSpy swaps(view, &scene::SceneView::frameSwapped);
    if (change) {
        change();
        // A GL error also ends the wait, so a broken context costs no 20-second timeout; the grab
        // below then shows whatever was drawn.
        waitFor([&] { return swaps.count() > 0 || !view->glError().isEmpty(); });
    }
    qsizetype seen = swaps.count();
    QElapsedTimer quiet;
    quiet.start();
    // Each new swap restarts the 300 ms quiet timer: swaps at 0, 100 and 150 ms mean the picture
    // is read no earlier than 450 ms, and never later than waitFor's limit.
    waitFor([&] {
        if (swaps.count() != seen) {
            seen = swaps.count();
            quiet.restart();
        }
        return quiet.elapsed() >= 300;
    });
    return view->grab().toImage();
}

PreviewWindow* openedWindow(DocumentPreview& preview, const QString& file) {
    preview.setDocument(file);
    // A preview whose window is not a PreviewWindow yields null, which every caller asserts
    // against.
    auto* window = qobject_cast<PreviewWindow*>(preview.window());
    if (!window) return nullptr;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    // Window shortcuts (Escape, Space) need the window to be the active one, as it is for a user.
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    // Loading finishes on its own schedule after the window shows, so content is only inspected
    // once the window says it is loaded.
    EXPECT_TRUE(waitFor([&] { return window->isLoaded(); }));
    // One more pass lets the events queued by the finished load, such as the content widget's
    // layout, be handled before the caller looks.
    QApplication::processEvents();
    return window;
}

// Sum of the three channels, 0 to 765; the checks compare these sums, not single channels.
int brightness(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }

// A small PNG whose header claims width × height pixels of 8-bit RGB: the header is all the
// preview reads of it before refusing.
QByteArray pngClaiming(quint32 width, quint32 height) {
    // A real 4 × 4 PNG is encoded first, so only the header's claimed size is false and everything
    // else decodes.
    QImage small(4, 4, QImage::Format_RGB888);
    small.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    // The global qualification reaches the three-argument helper from picture_headers.h, which
    // unqualified lookup from inside this namespace would not find past this two-argument
    // function.
    return QByteArray::fromStdString(::pngClaiming(png.toStdString(), width, height));
}

// Checks a picture of a lit model: the middle is the model, well lit; the corners are the
// backdrop.
void expectLitInTheMiddle(const QImage& image, const std::string& what) {
    ASSERT_FALSE(image.isNull()) << what;
    const QRgb corner = image.pixel(2, 2);
    // All four corners must equal the top-left one: a uniform backdrop with the model not touching
    // the edges.
    for (QPoint p : {QPoint(image.width() - 3, 2), QPoint(2, image.height() - 3), QPoint(image.width() - 3, image.height() - 3)})
        EXPECT_EQ(image.pixel(p), corner) << what << " corner " << p.x() << "," << p.y();
    const QColor backdrop = QColor::fromRgbF(modelBackground().r, modelBackground().g, modelBackground().b);
    // Only red is compared with the backdrop colour, within 2 levels to absorb rounding from float
    // to 8 bits.
    EXPECT_NEAR(qRed(corner), backdrop.red(), 2) << what;
    int lit = 0, samples = 0;
    // Every fourth pixel of the central fifth is sampled; in 800 × 600 that is 40 columns by 30
    // rows, 1200 samples, of which more than 900 must beat the corner by over 150.
    for (int y = image.height() * 2 / 5; y < image.height() * 3 / 5; y += 4)
        for (int x = image.width() * 2 / 5; x < image.width() * 3 / 5; x += 4, ++samples)
            lit += brightness(image.pixel(x, y)) > brightness(corner) + 150;
    EXPECT_GT(lit, samples * 3 / 4) << what << ": the middle should be the lit model";
}

class SkipWithoutOpenGL : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        // Without OpenGL the whole test is skipped with the reason given, rather than failed.
        if (!scene::openGLAvailable(&reason)) GTEST_SKIP() << reason;
    }
};

}  // namespace

using ShippedMoonSnapshots = SkipWithoutOpenGL;

TEST_F(ShippedMoonSnapshots, AreLitInTheMiddleWithTheBackdropAtTheCorners) {
    for (const char* moon : {"Phobos", "Deimos"}) {
        // The same loader as the window is used, so a refusal here would also be what a user sees;
        // its text is printed on failure.
        const PreviewContent content = loadPreviewContent(kResources + "/" + moon + ".usdz");
        ASSERT_FALSE(content.isMessage()) << std::get<MessageContent>(content.shown).description.toStdString();
        QString error;
        const QImage image = renderPreviewSnapshot(content, {800, 600}, &error);
        ASSERT_FALSE(image.isNull()) << error.toStdString();
        // Saved before checking, so a failing picture can still be looked at.
        image.save(outputPath(QStringLiteral("%1-snapshot.png").arg(moon)));
        expectLitInTheMiddle(image, moon);
    }
}

TEST_F(ShippedMoonSnapshots, TexturesInThePackageShowTheRightWayUp) {
    // A card whose texture is red in its top half and blue in its bottom half.
    QImage texture(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texture.setPixel(x, y, y < 2 ? qRgb(230, 20, 20) : qRgb(20, 20, 230));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    texture.save(&buffer, "PNG");
    // The st coordinate (0, 0) sits at the card's bottom-left corner, so the texture's top rows
    // must show at the card's top if the v axis is flipped correctly.
    const std::string layer = R"(#usda 1.0
(
    defaultPrim = "Card"
    metersPerUnit = 1
    upAxis = "Y"
)
def Xform "Card" {
    def Mesh "Face" (prepend apiSchemas = ["MaterialBindingAPI"]) {
        rel material:binding = </Card/Look>
        point3f[] points = [(-1, -1, 0), (1, -1, 0), (1, 1, 0), (-1, 1, 0)]
        int[] faceVertexCounts = [4]
        int[] faceVertexIndices = [0, 1, 2, 3]
        texCoord2f[] primvars:st = [(0, 0), (1, 0), (1, 1), (0, 1)] (interpolation = "vertex")
        uniform bool doubleSided = 1
    }
    def Material "Look" {
        token outputs:surface.connect = </Card/Look/Surface.outputs:surface>
        def Shader "Surface" { uniform token info:id = "UsdPreviewSurface"; color3f inputs:diffuseColor.connect = </Card/Look/Texture.outputs:rgb> }
        def Shader "Texture" {
            uniform token info:id = "UsdUVTexture"
            asset inputs:file = @textures/card.png@
            float2 inputs:st.connect = </Card/Look/Reader.outputs:result>
        }
        def Shader "Reader" { uniform token info:id = "UsdPrimvarReader_float2"; string inputs:varname = "st" }
    }
}
)";
    // The texture path in the layer is relative, and the package stores the file under that same
    // relative name.
    const auto package = fixtures::alignedPackage({{"card.usda", layer}, {"textures/card.png", png.toStdString()}});
    QFile file(QString::fromStdString(::testing::TempDir()) + "/card.usdz");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(package.data()), qint64(package.size()));
    file.close();
    const PreviewContent content = loadPreviewContent(file.fileName());
    ASSERT_FALSE(content.isMessage()) << std::get<MessageContent>(content.shown).description.toStdString();
    // Exactly one texture must have been decoded from the package.
    ASSERT_EQ(std::get<ModelContent>(content.shown).textures.size(), 1u);
    QString error;
    const QImage image = renderPreviewSnapshot(content, {400, 300}, &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    image.save(outputPath("textured-card-snapshot.png"));
    // Sampled 40 points above and below the centre row of the 400 × 300 picture, both within the
    // card as framed here.
    const QRgb above = image.pixel(200, 110), below = image.pixel(200, 190);
    EXPECT_GT(qRed(above), 2 * qBlue(above)) << "top of the card should be red";
    EXPECT_GT(qBlue(below), 2 * qRed(below)) << "bottom of the card should be blue";
}

using ModelViewerWindow = SkipWithoutOpenGL;

TEST_F(ModelViewerWindow, TurnsByDraggingZoomsByWheelAndPinchAndResetsOnDoubleClick) {
    DocumentPreview preview;
    PreviewWindow* window = openedWindow(preview, kResources + "/Phobos.usdz");
    ASSERT_NE(window, nullptr);
    auto* viewer = qobject_cast<ModelViewer*>(window->contentWidget());
    // If the content is not a model viewer, the window's refusal text explains why.
    ASSERT_NE(viewer, nullptr) << window->refusal().value_or(QString()).toStdString();
    EXPECT_EQ(window->windowTitle(), "Phobos.usdz");
    // The info text gives the model's extent in metres, with the three sizes joined by
    // multiplication signs.
    EXPECT_THAT(window->infoText().toStdString(), HasSubstr("26.8 m wide \u00D7 18.4 m high \u00D7 22.4 m deep"));
    scene::SceneView* view = viewer->sceneView();
    ASSERT_TRUE(waitFor([&] { return view->isVisible() && view->width() > 0; }));
    // A first frame or a GL error must come before drawing is judged; with an error the test is
    // skipped, as the machine cannot render.
    ASSERT_TRUE(waitFor([&] { return !view->grabFramebuffer().isNull() || !view->glError().isEmpty(); }));
    if (!view->glError().isEmpty()) GTEST_SKIP() << view->glError().toStdString();
    const QImage before = drawnPicture(view);
    expectLitInTheMiddle(before, "model viewer");
    window->grab().save(outputPath("model-viewer-window.png"));

    // A drag from the model's centre, where the renderer projects it, 100 points to the right.
    const scene::Vector3 centre = view->renderer().projectPoint(viewer->modelScene().center);
    const QPoint from(int(centre.x), int(centre.y));
    const float yaw = viewer->orbit().yawDegrees();
    const QImage turned = drawnPicture(view, [&] {
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step) {
            // Each move carries the left button in its buttons state, as a real drag does, in ten
            // steps of 10 points.
            QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(10 * step, 0)), view->mapToGlobal(QPointF(from + QPoint(10 * step, 0))),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view, &move);
        }
        QTest::mouseRelease(view, Qt::LeftButton, {}, from + QPoint(100, 0));
    });
    // Dragging right lowers the yaw by kDegreesPerPoint per point: 100 points gives 100 ×
    // kDegreesPerPoint.
    EXPECT_NEAR(viewer->orbit().yawDegrees(), yaw - 100 * ModelViewer::kDegreesPerPoint, 1e-3);
    EXPECT_NE(turned, before);
    turned.save(outputPath("model-viewer-turned.png"));

    const QImage zoomed = drawnPicture(view, [&] {
        // A delta of 240 is two standard notches of 120; each multiplies the zoom by 1.25, giving
        // 1.5625, which is checked before the pinch.
        QWheelEvent wheel(QPointF(from), view->mapToGlobal(QPointF(from)), {}, {0, 240}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        EXPECT_NEAR(viewer->orbit().zoom(), 1.25f * 1.25f, 1e-5);
        // A pinch value of 0.5 multiplies the zoom by 1.5, so the total becomes 1.5625 × 1.5 =
        // 2.34375.
        QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, QPointF(from),
                                  QPointF(from), view->mapToGlobal(QPointF(from)), 0.5, {});
        QApplication::sendEvent(view, &pinch);
    });
    EXPECT_NEAR(viewer->orbit().zoom(), 1.25f * 1.25f * 1.5f, 1e-4);
    zoomed.save(outputPath("model-viewer-zoomed.png"));
    // Closer: the model fills more of the picture, so the middle of the top edge, backdrop
    // before, is now the lit model.
    const QPoint top(zoomed.width() / 2, 3);
    // The top-middle pixel must have been backdrop before, or the brightness rise below would
    // prove nothing.
    EXPECT_EQ(before.pixel(top), before.pixel(2, 2));
    EXPECT_GT(brightness(zoomed.pixel(top)), brightness(before.pixel(top)) + 60);

    // A double click restores both zoom and yaw, and the picture must match the first one exactly.
    const QImage reset = drawnPicture(view, [&] { QTest::mouseDClick(view, Qt::LeftButton, {}, from); });
    EXPECT_FLOAT_EQ(viewer->orbit().zoom(), 1);
    EXPECT_FLOAT_EQ(viewer->orbit().yawDegrees(), ModelOrbit::kInitialYawDegrees);
    EXPECT_EQ(reset, before);

    // Keys, typed into the viewer.
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_FLOAT_EQ(viewer->orbit().yawDegrees(), ModelOrbit::kInitialYawDegrees + 10);
    QTest::keyClick(view, Qt::Key_Plus);
    EXPECT_FLOAT_EQ(viewer->orbit().zoom(), 1.25f);
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_FLOAT_EQ(viewer->orbit().zoom(), 1);
}

TEST(PictureViewerWindow, OpensFittedWithTheFileNameAndZoomsByKeyWheelAndPinch) {
    const QString file = landmarkPicture();
    ASSERT_FALSE(file.isEmpty()) << "no landmark pictures in " << kResources.toStdString();
    DocumentPreview preview;
    PreviewWindow* window = openedWindow(preview, file);
    ASSERT_NE(window, nullptr);
    auto* viewer = qobject_cast<PictureViewer*>(window->contentWidget());
    ASSERT_NE(viewer, nullptr) << window->refusal().value_or(QString()).toStdString();
    EXPECT_EQ(window->windowTitle(), QFileInfo(file).fileName());
    EXPECT_THAT(window->infoText().toStdString(), HasSubstr("640 \u00D7 320 pixels"));
    EXPECT_TRUE(viewer->viewport().isFitted());
    EXPECT_DOUBLE_EQ(viewer->viewport().scale(), viewer->viewport().fitScale());
    // The window was sized for the picture: it shows at one point a pixel.
    EXPECT_DOUBLE_EQ(viewer->viewport().scale(), 1.0);
    window->grab().save(outputPath("picture-viewer-light.png"));

    QTest::keyClick(viewer, Qt::Key_Plus);
    // One step from 1.0 gives exactly kZoomStep, which the info shows as 125 %.
    EXPECT_DOUBLE_EQ(viewer->viewport().scale(), PictureViewport::kZoomStep);
    EXPECT_THAT(window->infoText().toStdString(), HasSubstr("125 %"));
    QTest::keyClick(viewer, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(viewer->viewport().scale(), 1.0);
    QTest::keyClick(viewer, Qt::Key_Plus);
    // Plus first, so the fit that Ctrl+0 brings back is a real change.
    QTest::keyClick(viewer, Qt::Key_0, Qt::ControlModifier);
    EXPECT_TRUE(viewer->viewport().isFitted());
    QTest::keyClick(viewer, Qt::Key_1);
    // Actual pixels mean one device pixel per picture pixel, so the scale in points is the inverse
    // of the device pixel ratio.
    EXPECT_DOUBLE_EQ(viewer->viewport().scale(), 1.0 / viewer->devicePixelRatioF());

    // The wheel zooms about the pointer: the picture point under it stays put.
    const QRectF shown = viewer->viewport().pictureRect();
    // The anchor lies a quarter of the way into the shown picture; after one 120 notch that
    // fraction must still be 0.25.
    const QPointF at = shown.topLeft() + QPointF(shown.width() / 4, shown.height() / 4);
    QWheelEvent wheel(at, viewer->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewer, &wheel);
    const QRectF zoomed = viewer->viewport().pictureRect();
    EXPECT_DOUBLE_EQ(zoomed.width(), shown.width() * PictureViewport::kZoomStep);
    EXPECT_NEAR((at.x() - zoomed.left()) / zoomed.width(), 0.25, 0.01);
    // A pinch value of 0.6 enlarges by 1.6 on top of the wheel step, within one point.
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at, viewer->mapToGlobal(at),
                              0.6, {});
    QApplication::sendEvent(viewer, &pinch);
    EXPECT_NEAR(viewer->viewport().pictureRect().width(), shown.width() * PictureViewport::kZoomStep * 1.6, 1.0);

    // Dragging moves the enlarged picture with the pointer.
    const QRectF beforeDrag = viewer->viewport().pictureRect();
    const QPoint start = viewer->rect().center();
    QTest::mousePress(viewer, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(-30, -20)), viewer->mapToGlobal(QPointF(start + QPoint(-30, -20))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewer, &move);
    QTest::mouseRelease(viewer, Qt::LeftButton, {}, start + QPoint(-30, -20));
    EXPECT_EQ(viewer->viewport().pictureRect().topLeft(), beforeDrag.topLeft() + QPointF(-30, -20));
    window->grab().save(outputPath("picture-viewer-zoomed.png"));
}

TEST(PictureViewerWindow, FollowsADarkTheme) {
    // The light palette is kept so that later tests in this process get it back.
    const QPalette light = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2d, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Base, QColor(0x1f, 0x20, 0x22));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3c, 0x40));
    dark.setColor(QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9c, 0xa0));
    dark.setColor(QPalette::Mid, QColor(0x4a, 0x4c, 0x50));
    // The dark palette is set application-wide before the window exists, as a system theme would
    // be.
    QApplication::setPalette(dark);
    {
        DocumentPreview preview;
        PreviewWindow* window = openedWindow(preview, landmarkPicture());
        ASSERT_NE(window, nullptr);
        const QImage shot = window->grab().toImage();
        shot.save(outputPath("picture-viewer-dark.png"));
        // The bar below the picture is dark.
        EXPECT_LT(QColor(shot.pixel(4, shot.height() - 4)).lightness(), 80);
        DocumentPreview refused;
        // A Markdown file is refused, so this captures the message window in the dark palette.
        PreviewWindow* message = openedWindow(refused, QStringLiteral(AREOLUX_SOURCE_DIR "/README.md"));
        ASSERT_NE(message, nullptr);
        message->grab().save(outputPath("message-dark.png"));
    }
    QApplication::setPalette(light);
}

TEST(RefusedFiles, ShowTheirReasonInTheWindowAndNothingCrashes) {
    const QString dir = QString::fromStdString(::testing::TempDir());
    struct Case {
        QString name;
        QByteArray bytes;
        const char* reason;
    };
    // Each case pairs a file name and its bytes with a phrase the refusal must contain. For the
    // huge PNG: 100000 × 100000 × 3 bytes is 3 × 10^10 bytes, the 30 GB named.
    const QList<Case> cases = {
        {"notes.txt", "just some text", "This file is neither"},
        {"model.usdz", QByteArray("PK\x03\x04", 4) + QByteArray(100, 'x'), "truncated"},
        {"binary.usdc", "PXR-USDC\x01\x02\x03\x04", "Binary USD layers (usdc) are not supported"},
        {"picture.jpg", "\xFF\xD8\xFF\xE0 broken", "The picture cannot be read"},
        {"layer.usda", "#usda 1.0\ndef Mesh \"M\" {\n", "ends inside the prim"},
        {"huge.png", pngClaiming(100000, 100000),
         "100000 × 100000 pixels × 3 bands of 8-bit integers is 30 GB, more than the 1 GB a picture may decode to."},
        {"long-name.usda", "#usda 1.0\ndef \"" + QByteArray(5000, 'N') + "\" {}\n", "more than the 1024 bytes a name may have"},
    };
    for (const Case& c : cases) {
        QFile file(dir + "/" + c.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        DocumentPreview preview;
        // Every refused file must still open a window and show a refusal, never end the test
        // process.
        PreviewWindow* window = openedWindow(preview, file.fileName());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->refusal()) << c.name.toStdString();
        EXPECT_THAT(window->refusal()->toStdString(), HasSubstr(c.reason)) << c.name.toStdString();
        // The title names the file.
        const auto labels = window->contentWidget()->findChildren<QLabel*>();
        // The message's title label must contain the file name.
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->text().contains(c.name); }));
        if (c.name == "notes.txt") window->grab().save(outputPath("message-light.png"));
    }
    DocumentPreview missing;
    // A path that does not exist still gets a window, with a refusal saying it cannot be read.
    PreviewWindow* window = openedWindow(missing, dir + "/no-such-file.png");
    ASSERT_NE(window, nullptr);
    EXPECT_THAT(window->refusal().value_or(QString()).toStdString(), HasSubstr("cannot be read"));
}

// A texture past the picture limits inside a package is left out; the model shows without it.
TEST(RefusedFiles, ATextureBeyondTheLimitsIsLeftOutOfTheModel) {
    // The material's texture names huge.png, which the package holds with a header claiming 100000
    // × 100000 pixels.
    const std::string layer = fixtures::layerWithMesh(fixtures::quadMesh()) + R"(
def Material "Look" {
    def Shader "Texture" { uniform token info:id = "UsdUVTexture"; asset inputs:file = @huge.png@ }
}
)";
    const QByteArray png = pngClaiming(100000, 100000);
    const auto package = fixtures::alignedPackage({{"model.usda", layer}, {"huge.png", png.toStdString()}});
    QFile file(QString::fromStdString(::testing::TempDir()) + "/huge-texture.usdz");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(package.data()), qint64(package.size()));
    file.close();
    const PreviewContent content = loadPreviewContent(file.fileName());
    ASSERT_FALSE(content.isMessage()) << std::get<MessageContent>(content.shown).description.toStdString();
    // The model loads, but no texture is kept.
    EXPECT_TRUE(std::get<ModelContent>(content.shown).textures.empty());
}

// Whatever the load ends in reaches the window as a message: running out of memory, or any
// other failure, never the end of the program.
TEST(LoaderFailures, ReachTheWindowAsAMessage) {
    const struct {
        std::function<void()> fail;
        const char* message;
    } cases[] = {
        {[] { throw std::bad_alloc(); }, "There is not enough memory to show this file."},
        {[] { throw std::runtime_error("the disk went away"); }, "the disk went away"},
    };
    for (const auto& c : cases) {
        // The third constructor argument replaces the loader; it receives the file name and a
        // cancellation flag. Here it throws before returning.
        PreviewWindow window(landmarkPicture(), nullptr, [fail = c.fail](const QString&, const std::atomic<bool>*) -> PreviewContent {
            fail();
            return {};
        });
        window.show();
        ASSERT_TRUE(waitFor([&] { return window.isLoaded(); }));
        ASSERT_TRUE(window.refusal());
        // bad_alloc becomes a fixed sentence about memory; any other exception shows its own text.
        EXPECT_THAT(window.refusal()->toStdString(), HasSubstr(c.message));
    }
}

// Closing the window while its file loads tells the load to stop; the load sees it.
TEST(LoaderFailures, ClosingTheWindowCancelsItsLoad) {
    // The flags are shared so the loader's copies keep them alive, however long the loader runs
    // after the window is gone.
    auto started = std::make_shared<std::atomic<bool>>(false), stopped = std::make_shared<std::atomic<bool>>(false);
    auto* window = new PreviewWindow(landmarkPicture(), nullptr,
                                     [started, stopped](const QString& file, const std::atomic<bool>* cancelled) {
                                         started->store(true);
                                         while (!cancelled->load()) QThread::msleep(1);
                                         stopped->store(true);
                                         return PreviewContent{QFileInfo(file).fileName(), MessageContent{}};
                                     });
    // The window is never deleted here; the QPointer turning null shows that the window deleted
    // itself after closing.
    QPointer<PreviewWindow> alive(window);
    window->show();
    ASSERT_TRUE(waitFor([&] { return started->load(); }));
    window->close();
    EXPECT_TRUE(waitFor([&] { return stopped->load(); }));
    EXPECT_TRUE(waitFor([&] { return alive.isNull(); }));
}

// Runs in its own test entry with QT_SCALE_FACTOR=2: a screen of device pixel ratio 2.
TEST(HiDpi, ActualPixelsPutEachPicturePixelOnOneDevicePixel) {
    // The Qt scale factor sets the device pixel ratio; without 2 the comparison below is
    // meaningless, so the test is skipped.
    if (qApp->devicePixelRatio() < 2) GTEST_SKIP() << "needs a device pixel ratio of 2 (QT_SCALE_FACTOR=2)";
    DocumentPreview preview;
    PreviewWindow* window = openedWindow(preview, landmarkPicture());
    ASSERT_NE(window, nullptr);
    auto* viewer = qobject_cast<PictureViewer*>(window->contentWidget());
    ASSERT_NE(viewer, nullptr);
    QTest::keyClick(viewer, Qt::Key_1);
    EXPECT_THAT(window->infoText().toStdString(), HasSubstr("100 %"));
    const QImage shown = viewer->grab().toImage();
    window->grab().save(outputPath("picture-viewer-hidpi.png"));
    ASSERT_DOUBLE_EQ(shown.devicePixelRatio(), 2.0);
    const QRectF rect = viewer->viewport().pictureRect();
    // At 100 % on ratio 2, the shown width in points is half the picture's width in pixels.
    EXPECT_DOUBLE_EQ(rect.width() * 2, viewer->picture().width());
    // The picture's origin in device pixels, where the grab's pixel grid begins.
    const QPoint origin((rect.topLeft() * 2).toPoint());
    const QImage& picture = viewer->picture();
    int different = 0, samples = 0;
    for (int y = 1; y < picture.height() - 1; y += 7)
        for (int x = 1; x < picture.width() - 1; x += 7, ++samples) {
            const QRgb a = shown.pixel(origin + QPoint(x, y)), b = picture.pixel(x, y);
            different += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 6;
        }
    EXPECT_EQ(different, 0) << "of " << samples << " sampled pixels";
}

// How the user closes the preview; each must report the dismissal exactly once.
enum class CloseBy { escape, space, button, windowManager };

// Parameterised by CloseBy, so each way of closing runs as its own test.
class Dismissal : public ::testing::TestWithParam<CloseBy> {};

TEST_P(Dismissal, IsReportedOnceAndTheDocumentBecomesAbsent) {
    DocumentPreview preview;
    QSignalSpy dismissed(&preview, &DocumentPreview::dismissed);
    // The spy records documentChanged, which must fire once on opening and once on dismissal.
    QSignalSpy changed(&preview, &DocumentPreview::documentChanged);
    PreviewWindow* window = openedWindow(preview, landmarkPicture());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(preview.document());
    QPointer<PreviewWindow> alive(window);
    switch (GetParam()) {
        case CloseBy::escape: QTest::keyClick(window->contentWidget(), Qt::Key_Escape); break;
        case CloseBy::space: QTest::keyClick(window->contentWidget(), Qt::Key_Space); break;
        case CloseBy::button: {
            QPushButton* close = nullptr;
            for (auto* b : window->findChildren<QPushButton*>())
                if (b->text() == "Close") close = b;
            ASSERT_NE(close, nullptr);
            QTest::mouseClick(close, Qt::LeftButton);
            break;
        }
        case CloseBy::windowManager: {
            // What the window manager's close button sends to the window.
            QCloseEvent event;
            // Sent to the native window handle, not the widget, as the window manager's close
            // button would send it.
            QApplication::sendEvent(window->windowHandle(), &event);
            break;
        }
    }
    // Deletion is deferred, so the test waits up to two seconds for the window to be destroyed.
    waitFor([&] { return alive.isNull(); }, 2000);
    EXPECT_TRUE(alive.isNull());  // the window is gone
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_FALSE(preview.document());
    EXPECT_EQ(preview.window(), nullptr);
    EXPECT_EQ(changed.count(), 2);  // opened, dismissed
    // Opening it again works, and closing it again reports again.
    PreviewWindow* again = openedWindow(preview, landmarkPicture());
    ASSERT_NE(again, nullptr);
    // After a direct close() the dismissal is counted at once, without waiting for events.
    again->close();
    EXPECT_EQ(dismissed.count(), 2);
}

std::string closeName(const ::testing::TestParamInfo<CloseBy>& info) {
    // Indexed by the enum's value, so this order must follow CloseBy's declaration order.
    static const char* const names[] = {"Escape", "Space", "CloseButton", "WindowManager"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Preview, Dismissal,
                         ::testing::Values(CloseBy::escape, CloseBy::space, CloseBy::button, CloseBy::windowManager), closeName);

TEST(DismissalNotReported, WhenTheDocumentIsClearedReplacedOrThePreviewDestroyed) {
    auto preview = std::make_unique<DocumentPreview>();
    QSignalSpy dismissed(preview.get(), &DocumentPreview::dismissed);
    PreviewWindow* first = openedWindow(*preview, landmarkPicture());
    ASSERT_NE(first, nullptr);
    QPointer<PreviewWindow> firstAlive(first);
    // Replacing the document opens a new window and removes the first, without any dismissal being
    // reported.
    PreviewWindow* second = openedWindow(*preview, kResources + "/Phobos.usdz");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    waitFor([&] { return firstAlive.isNull(); }, 2000);
    EXPECT_TRUE(firstAlive.isNull());
    // Clearing the document takes the window away at once.
    preview->setDocument(std::nullopt);
    EXPECT_EQ(preview->window(), nullptr);
    openedWindow(*preview, landmarkPicture());
    QPointer<QWidget> third(preview->window());
    // Destroying the preview also destroys its window, again with no dismissal.
    preview.reset();
    waitFor([&] { return third.isNull(); }, 2000);
    EXPECT_TRUE(third.isNull());
    EXPECT_EQ(dismissed.count(), 0);
}

TEST(DismissalWhileLoading, ClosingBeforeTheFileIsReadReportsOnceAndDropsTheLoad) {
    DocumentPreview preview;
    QSignalSpy dismissed(&preview, &DocumentPreview::dismissed);
    // setDocument returns before the file is read, so the close below happens while the load is
    // still running.
    preview.setDocument(kResources + "/Phobos.usdz");
    auto* window = qobject_cast<PreviewWindow*>(preview.window());
    ASSERT_NE(window, nullptr);
    window->close();
    // Dismissal is reported at once on close, not when the load ends.
    EXPECT_EQ(dismissed.count(), 1);
    // The load finishes in the background without a window to show it in.
    QTest::qWait(500);
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_FALSE(preview.document());
}

namespace {

// The built preview program, run as a separate process.
std::string program() { return AREOLUX_BINARY_DIR "/bin/areolux-preview"; }

}  // namespace

TEST(PreviewProgram, FollowsTheCommandLineConvention) {
    const ProgramRun help = runCommand(program() + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("--snapshot"));
    const ProgramRun version = runCommand(program() + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.out, HasSubstr("0."));
    // Each misuse must exit with status 2 and exactly one line on stderr: an unknown option,
    // --snapshot without a file, a size without both dimensions, a zero width, a missing file, no
    // arguments, and two files.
    for (const std::string& args : {std::string("--frobnicate x"), std::string("--snapshot"),
                                    "--snapshot out.png --size 12 " + shellQuoted(landmarkPicture().toStdString()),
                                    "--snapshot out.png --size 0x5 " + shellQuoted(landmarkPicture().toStdString()),
                                    std::string("/no/such/file.usdz"), std::string(""), std::string("a b")}) {
        const ProgramRun run = runCommand(program() + " " + args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << args << ": " << run.err;
    }
}

TEST_F(ShippedMoonSnapshots, AreWrittenByTheProgramAndARefusedFileExitsWithItsReason) {
    const std::string out = outputPath("program-phobos.png").toStdString();
    std::filesystem::remove(out);
    const ProgramRun run = runCommand(program() + " --snapshot " + shellQuoted(out) + " --size 640x480 " +
                                      shellQuoted(kResources.toStdString() + "/Phobos.usdz"));
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage image(QString::fromStdString(out));
    // The picture is written at exactly the size asked for.
    EXPECT_EQ(image.size(), QSize(640, 480));
    expectLitInTheMiddle(image.convertToFormat(QImage::Format_RGB32), "program snapshot");

    const std::string picture = outputPath("program-picture.png").toStdString();
    const ProgramRun pictureRun =
        runCommand(program() + " --snapshot " + shellQuoted(picture) + " " + shellQuoted(landmarkPicture().toStdString()));
    EXPECT_EQ(pictureRun.status, 0) << pictureRun.err;
    // Without --size, the snapshot comes out 1024 × 768.
    EXPECT_EQ(QImage(QString::fromStdString(picture)).size(), QSize(1024, 768));

    const std::string text = ::testing::TempDir() + "/refused.usdz";
    // USDA text saved under a .usdz name: the content, not the extension, decides how it is read,
    // and it names no default prim.
    std::ofstream(text) << "#usda 1.0\ndef Mesh \"M\" {}\n";
    const ProgramRun refused = runCommand(program() + " --snapshot " + shellQuoted(::testing::TempDir() + "/x.png") + " " + shellQuoted(text));
    EXPECT_EQ(refused.status, 2);
    // The refusal's reason reaches stderr as a single line, with status 2.
    EXPECT_THAT(refused.err, HasSubstr("names no default prim"));
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Called before the QApplication exists, so every window and offscreen surface made afterwards
    // gets this format by default.
    scene::useSceneSurfaceFormatByDefault();
    QApplication app(argc, argv);
    // A fixed style keeps saved pictures and pixel checks the same whatever the desktop's style
    // is.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    return RUN_ALL_TESTS();
}
