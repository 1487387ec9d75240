/*
 * Converts between Qt images and the scene's Image. Any Qt source format is first converted to
 * RGBA8888, and rows are copied one scan line at a time because a QImage's line stride need not
 * equal width × 4, while the Image buffer is packed at exactly w × h × 4 bytes.
 */
#include "platform/scene/gl/qt_image.h"

#include <cmath>
#include <cstring>

namespace scene {

ImagePtr imageFromQImage(const QImage& source) {
    if (source.isNull()) return nullptr;
    QImage rgba = source.convertToFormat(QImage::Format_RGBA8888);
    const int w = rgba.width(), h = rgba.height();
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        std::memcpy(&px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4], rgba.constScanLine(y), static_cast<std::size_t>(w) * 4);
    return Image::fromRgba8(w, h, std::move(px));
}

QImage toQImage(const Image& image) {
    QImage out(image.width(), image.height(), QImage::Format_RGBA8888);
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = out.scanLine(y);
        if (image.format() == PixelFormat::rgba8) {
            std::memcpy(line, &image.rgba8()[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()) * 4],
                        static_cast<std::size_t>(image.width()) * 4);
            continue;
        }
        for (int x = 0; x < image.width(); ++x) {
            Color c = image.pixel(x, y);
            // Non-RGBA8 formats go through Color floats, clamped to [0, 1] and rounded: 0.5
            // becomes lround(127.5) = 128, and 1.3 becomes 255.
            const float v[4] = {c.r, c.g, c.b, c.a};
            for (int k = 0; k < 4; ++k) line[4 * x + k] = static_cast<uchar>(std::lround(std::fmin(std::fmax(v[k], 0.0f), 1.0f) * 255));
        }
    }
    return out;
}

ImagePtr loadImageFile(const QString& path) {
    // An unreadable path gives a null QImage, which imageFromQImage turns into a null pointer.
    QImage image(path);
    return imageFromQImage(image);
}

}  // namespace scene
