#pragma once
// What the preview would show for a file, drawn offscreen into an image: the model's first frame
// as the model viewer frames it, or the picture fitted as the picture viewer shows it.

#include <QImage>
#include <QSize>
#include <QString>

#include "preview/preview_content.h"

namespace preview {

// `size` in pixels (device pixel ratio 1). A null image with `error` set when the content is a
// message (the file was refused) or nothing can be drawn (no OpenGL 3.3 for a model). Needs a
// QGuiApplication.
QImage renderPreviewSnapshot(const PreviewContent& content, QSize size, QString* error = nullptr);

}  // namespace preview
