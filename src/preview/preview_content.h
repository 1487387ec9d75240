#pragma once
// What the preview shows for a file, read and checked before any window shows it: a picture, a
// model, or a message saying why the file cannot be shown. Loading is safe on any thread, and
// its cost is bounded by the limits of the readers (picture_limits.h, usd_reader.h).

#include <QImage>
#include <QString>

#include <atomic>
#include <map>
#include <string>
#include <variant>

#include "platform/usd/usd_model.h"
#include "platform/scene/image.h"

namespace preview {

struct PictureContent {
    QImage image;  // upright (EXIF orientation applied), at device pixel ratio 1
};

struct ModelContent {
    usd::UsdModel model;
    // The package's textures that decoded, by their path in the package.
    std::map<std::string, scene::ImagePtr> textures;
};

struct MessageContent {
    QString title;        // e.g. “Cannot Show “notes.txt””
    QString description;  // one or two sentences: why
};

struct PreviewContent {
    QString fileName;  // shown in the window title
    std::variant<MessageContent, PictureContent, ModelContent> shown;

    bool isMessage() const { return std::holds_alternative<MessageContent>(shown); }
};

// Files larger than this are refused unread.
inline constexpr qint64 kMaximumDocumentBytes = qint64(300) << 20;
// Pictures larger than this many pixels a side are shown reduced (a picture at most this large
// takes at most 256 MB on screen); textures are reduced further. Both are reduced while they
// decode, never decoded whole first.
inline constexpr int kMaximumPictureSide = 8192;
inline constexpr int kMaximumTextureSide = 4096;

// Reads the file and chooses by its content. Never throws: running out of memory, or any other
// failure, is a message too. Setting *cancelled makes it stop early (a message says so).
PreviewContent loadPreviewContent(const QString& path, const std::atomic<bool>* cancelled = nullptr);

// The message for a load that failed with `error`: "not enough memory" for std::bad_alloc.
PreviewContent failedPreviewContent(const QString& path, const std::exception& error);

}  // namespace preview
