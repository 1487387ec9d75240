/*
 * Draws loaded preview content into an image without a window. renderPreviewSnapshot refuses an
 * empty size or a message, then takes one of two paths: a picture is painted onto the palette's
 * backdrop, fitted at scale 1 the way PictureViewport fits it; a model goes through an offscreen
 * OpenGL renderer, with its scene built from the model and its textures and framed for the size's
 * aspect ratio. Any failure gives a null image, and a reason in `error` when one is passed.
 */
#include "preview/preview_snapshot.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <string>

#include "preview/model_scene.h"
#include "preview/picture_viewer.h"
#include "platform/scene/gl/offscreen.h"

namespace preview {
namespace {

QImage pictureSnapshot(const QImage& picture, QSize size) {
    // The canvas is filled with the backdrop first, so any area the fitted picture does not cover
    // shows the backdrop.
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(pictureBackdrop(QGuiApplication::palette()));
    QPainter painter(&canvas);
    ScaledPicture().draw(painter, picture, PictureViewport(picture.size(), size, 1.0).pictureRect(), 1.0);
    return canvas;
}

QImage modelSnapshot(const ModelContent& content, QSize size, QString* error) {
    scene::OffscreenRenderer offscreen;
    std::string reason;
    // The renderer is set up before any scene is built, so a missing OpenGL context costs nothing
    // more and its reason becomes the error.
    if (!offscreen.initialize(&reason)) {
        if (error) *error = QString::fromStdString(reason);
        return {};
    }
    const ModelScene modelScene = buildModelScene(content.model, content.textures);
    // The aspect ratio is width over height, for example 800 × 600 gives 1.333; the caller has
    // already refused an empty size, so the height is never zero here.
    applyPointOfView(modelScene, framingOrbit(modelScene), double(size.width()) / size.height());
    offscreen.renderer().scene = modelScene.scene;
    offscreen.renderer().pointOfView = modelScene.camera;
    QImage image = offscreen.render(size.width(), size.height(), 0);
    if (image.isNull() && error) *error = QStringLiteral("the model could not be drawn");
    return image;
}

}  // namespace

QImage renderPreviewSnapshot(const PreviewContent& content, QSize size, QString* error) {
    if (size.isEmpty()) {
        if (error) *error = QStringLiteral("the size is empty");
        return {};
    }
    if (const auto* message = std::get_if<MessageContent>(&content.shown)) {
        // A message with no description still gives a reason: its title.
        if (error) *error = message->description.isEmpty() ? message->title : message->description;
        return {};
    }
    if (const auto* picture = std::get_if<PictureContent>(&content.shown)) return pictureSnapshot(picture->image, size);
    // Messages and pictures were handled above, so the variant must hold its third alternative and
    // std::get cannot throw.
    return modelSnapshot(std::get<ModelContent>(content.shown), size, error);
}

}  // namespace preview
