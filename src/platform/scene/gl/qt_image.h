#pragma once
// Conversions between the platform bitmap and Qt images, for the display boundary and for tests
// and tools that load pictures through Qt.

#include <QImage>

#include "platform/scene/image.h"

namespace scene {

// Null for a null QImage. Any QImage format is converted to straight-alpha RGBA8.
ImagePtr imageFromQImage(const QImage& image);
// A QImage in Format_RGBA8888 (float images are rounded to 8 bits).
QImage toQImage(const Image& image);
// Loads a picture file through Qt; null when it cannot be read.
ImagePtr loadImageFile(const QString& path);

}  // namespace scene
