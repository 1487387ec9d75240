/*
 * Brings image-kit pictures into the scene: a named or vector image is rendered to a bitmap by the
 * shared image context, then the bitmap's bytes become an RGBA8 scene image.
 */
#include "globe/scene_images.h"

#include <vector>

#include "imaging/image_context.h"
#include "imaging/image_loading.h"

namespace globe {

scene::ImagePtr sceneImage(const imaging::Bitmap& bitmap)
{
    if (bitmap.isNull()) {
        return nullptr;
    }
    // The bytes are copied into a new vector, so the scene image holds its own pixels.
    std::vector<std::uint8_t> pixels(bitmap.data(), bitmap.data() + bitmap.byteCount());
    return scene::Image::fromRgba8(bitmap.width(), bitmap.height(), std::move(pixels));
}

scene::ImagePtr sceneImage(const imaging::Image& image)
{
    if (image.isEmpty()) {
        return nullptr;
    }
    const std::optional<imaging::Bitmap> bitmap = imaging::sharedImageContext().render(image);
    return bitmap ? sceneImage(*bitmap) : nullptr;
}

scene::ImagePtr sceneImageNamed(std::string_view name) { return sceneImage(imaging::namedImage(name)); }

}  // namespace globe
