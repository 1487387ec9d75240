/*
 * Reads a file into PreviewContent, holding a message, a picture or a model with its decoded
 * textures. readPreviewContent opens the file, refuses oversize files and sniffs the head to
 * choose a kind. Pictures are then decoded from the path, while USD text layers and USDZ packages
 * are read whole and parsed. A set cancellation flag, checked between the slow steps, turns the
 * result into a message. loadPreviewContent turns std::exception into messages through
 * failedPreviewContent.
 */
#include "preview/preview_content.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <span>

#include "imaging/fitted_picture.h"
#include "imaging/image_thumbnails.h"
#include "preview/document_kind.h"
#include "platform/usd/usd_reader.h"

namespace preview {
namespace {

MessageContent cannotShow(const QString& fileName, const QString& why) {
    return {QStringLiteral("Cannot Show \u201C%1\u201D").arg(fileName), why};
}

MessageContent cancelledLoad(const QString& fileName) {
    return cannotShow(fileName, QStringLiteral("The preview was closed before the file was read."));
}

std::variant<MessageContent, PictureContent, ModelContent> picture(const QString& path, const QString& fileName,
                                                                   const std::atomic<bool>* cancelled) {
    // QFile::encodeName gives the path in the file system's local encoding for std::filesystem.
    const std::filesystem::path file(QFile::encodeName(path).toStdString());
    // Straight into premultiplied ARGB, what the painter draws fastest, in the one buffer the
    // QImage keeps: a picture at the largest shown size is 256 MB once, not twice.
    imaging::DecodedPicture decoded =
        imaging::decodeFittedPicture(file, kMaximumPictureSide, imaging::PixelLayout::premultipliedArgb32, cancelled);
    if (decoded.cancelled) return cancelledLoad(fileName);
    if (!decoded.ok()) return cannotShow(fileName, QString::fromStdString(decoded.refusal));
    // The pixels' shared owner moves to the heap and is freed by the QImage's cleanup function, so
    // the buffer lives until the QImage and its shallow copies are gone. Rows are width × 4 bytes
    // with no padding.
    auto* keeper = new std::shared_ptr<std::uint8_t[]>(std::move(decoded.pixels));
    QImage image(
        keeper->get(), decoded.width, decoded.height, qsizetype(decoded.width) * 4, QImage::Format_ARGB32_Premultiplied,
        [](void* info) { delete static_cast<std::shared_ptr<std::uint8_t[]>*>(info); }, keeper);
    return PictureContent{std::move(image)};
}

std::map<std::string, scene::ImagePtr> decodedTextures(const usd::UsdzModel& package, const std::atomic<bool>* cancelled) {
    std::map<std::string, scene::ImagePtr> out;
    for (const usd::PackageFile& file : package.textures) {
        // Cancelling stops decoding early. The caller checks the flag again and discards the
        // partial map.
        if (cancelled && cancelled->load()) break;
        const std::optional<imaging::Bitmap> bitmap = imaging::expanded::imageData(file.bytes, float(kMaximumTextureSide));
        // Textures that do not decode are skipped, so materials using them show their constant
        // colour.
        if (!bitmap || bitmap->isNull()) continue;
        std::vector<std::uint8_t> pixels(bitmap->data(), bitmap->data() + bitmap->byteCount());
        if (scene::ImagePtr image = scene::Image::fromRgba8(bitmap->width(), bitmap->height(), std::move(pixels)))
            out.emplace(file.path, std::move(image));
    }
    return out;
}

std::variant<MessageContent, PictureContent, ModelContent> model(const QString& fileName, usd::UsdModel model,
                                                                 std::map<std::string, scene::ImagePtr> textures) {
    // A model with no meshes becomes a message rather than an empty scene.
    if (model.meshes.empty()) return cannotShow(fileName, QStringLiteral("The model holds no geometry to show."));
    return ModelContent{std::move(model), std::move(textures)};
}

PreviewContent readPreviewContent(const QString& path, const std::atomic<bool>* cancelled) {
    PreviewContent content;
    const QFileInfo info(path);
    content.fileName = info.fileName();
    QFile file(path);
    // Missing, unreadable and non-file paths all land here. Only an existing non-file gets its own
    // reason.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        content.shown = MessageContent{QStringLiteral("Cannot Open \u201C%1\u201D").arg(content.fileName),
                                       info.exists() && !info.isFile() ? QStringLiteral("It is not a file.")
                                                                       : QStringLiteral("The file cannot be read: %1.").arg(file.errorString())};
        return content;
    }
    // The size is checked before anything is read. Shifting by 20 turns the byte limit into whole
    // MB for the message.
    if (file.size() > kMaximumDocumentBytes) {
        content.shown = cannotShow(content.fileName, QStringLiteral("The file is larger than the %1 MB this preview reads.")
                                                         .arg(kMaximumDocumentBytes >> 20));
        return content;
    }
    // peek leaves the read position at the start, so readAll below still reads the whole file.
    const QByteArray head = file.peek(kDocumentSniffBytes);
    const auto kind = sniffDocumentKind(std::span(reinterpret_cast<const std::uint8_t*>(head.constData()), std::size_t(head.size())));
    switch (kind) {
        case DocumentKind::picture:
            // Pictures are decoded from the path. The open file served only for the size check and
            // the sniff.
            content.shown = picture(path, content.fileName, cancelled);
            return content;
        case DocumentKind::usdcLayer:
            content.shown = cannotShow(content.fileName, QStringLiteral("Binary USD layers (usdc) are not supported; only text layers (usda) are."));
            return content;
        case DocumentKind::unknown:
            content.shown = cannotShow(content.fileName, QStringLiteral("Areolux previews pictures (JPEG, PNG, GIF, TIFF, WebP, HEIF) "
                                                                        "and 3D models (USDZ, or USD text layers). This file is "
                                                                        "neither."));
            return content;
        case DocumentKind::usdzPackage:
        case DocumentKind::usdaLayer: break;
    }
    const QByteArray bytes = file.readAll();
    if (cancelled && cancelled->load()) {
        content.shown = cancelledLoad(content.fileName);
        return content;
    }
    // A read shorter than the file's size is refused.
    if (bytes.size() != file.size()) {
        content.shown = cannotShow(content.fileName, QStringLiteral("The file cannot be read: %1.").arg(file.errorString()));
        return content;
    }
    if (kind == DocumentKind::usdaLayer) {
        auto layer = usd::parseUsdaLayer(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        // A text layer has no package, so its model gets no textures.
        if (layer.ok()) content.shown = model(content.fileName, std::move(*layer.value), {});
        else content.shown = cannotShow(content.fileName, QString::fromStdString(layer.error));
        return content;
    }
    auto package = usd::readUsdzPackage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
    if (!package.ok()) {
        content.shown = cannotShow(content.fileName, QString::fromStdString(package.error));
        return content;
    }
    auto textures = decodedTextures(*package.value, cancelled);
    if (cancelled && cancelled->load()) {
        content.shown = cancelledLoad(content.fileName);
        return content;
    }
    content.shown = model(content.fileName, std::move(package.value->model), std::move(textures));
    return content;
}

}  // namespace

// Any std::exception from reading, parsing or decoding becomes a message. Other exception types
// propagate.
PreviewContent loadPreviewContent(const QString& path, const std::atomic<bool>* cancelled) {
    try {
        return readPreviewContent(path, cancelled);
    } catch (const std::exception& error) {
        return failedPreviewContent(path, error);
    }
}

PreviewContent failedPreviewContent(const QString& path, const std::exception& error) {
    const QString fileName = QFileInfo(path).fileName();
    // Running out of memory gets a message of its own instead of the exception's text.
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return {fileName, cannotShow(fileName, QStringLiteral("There is not enough memory to show this file."))};
    return {fileName, cannotShow(fileName, QStringLiteral("The file could not be read: %1.").arg(QString::fromUtf8(error.what())))};
}

}  // namespace preview
