#pragma once
// The hand-over from the image kit to the scene: rendered pictures become the scene's bitmaps.

#include <string_view>

#include "imaging/bitmap.h"
#include "imaging/image.h"
#include "platform/scene/image.h"

namespace globe {

// The bitmap's pixels as a scene image; null for a null bitmap.
scene::ImagePtr sceneImage(const imaging::Bitmap& bitmap);

// The image rendered with the shared image context; null when it is empty or does not render.
scene::ImagePtr sceneImage(const imaging::Image& image);

// The image resource of that name (png, jpg or svg), rendered; null when it is missing.
scene::ImagePtr sceneImageNamed(std::string_view name);

}  // namespace globe
