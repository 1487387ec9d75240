/*
 * Turns rendered bitmaps into QImages without copying pixels. Also supplies the questionmark
 * placeholder, which is rendered once and falls back to a grey 64×64 square.
 */
#include "imaging/display_image.h"

#include <memory>

#include "imaging/image_context.h"
#include "imaging/image_loading.h"

namespace imaging {
namespace {

QImage renderQuestionmark() {
    const Image symbol = namedImage("questionmark");
    if (auto bitmap = sharedImageContext().render(symbol)) return toQImage(*bitmap);
    QImage fallback(64, 64, QImage::Format_RGBA8888);
    fallback.fill(QColor(142, 142, 147));
    return fallback;
}

}  // namespace

QImage toQImage(const Bitmap& bitmap) {
    if (bitmap.isNull()) return {};
    // The QImage holds a reference to the shared pixels and drops it when its last copy goes.
    auto* keeper = new std::shared_ptr<const std::uint8_t[]>(bitmap.sharedData());
    // The stride is width·4. Qt calls the lambda with the keeper when it releases the buffer, and
    // the lambda deletes that extra owner.
    QImage image(
        bitmap.data(), bitmap.width(), bitmap.height(), static_cast<qsizetype>(bitmap.bytesPerRow()),
        QImage::Format_RGBA8888, [](void* info) { delete static_cast<std::shared_ptr<const std::uint8_t[]>*>(info); },
        keeper);
    image.setDevicePixelRatio(1.0);
    return image;
}

QImage questionmarkImage() {
    // A function-local static is rendered on the first call only, with thread-safe initialisation.
    // Each call returns an implicitly shared copy of it.
    static const QImage symbol = renderQuestionmark();
    return symbol;
}

QImage viewImage(const Image& image) {
    if (auto bitmap = sharedImageContext().render(image)) return toQImage(*bitmap);
    return questionmarkImage();
}

QImage bundleViewImage(std::string_view name, std::string_view type) { return viewImage(bundleImage(name, type)); }

}  // namespace imaging
