#pragma once
// The image kit's two rendering contexts, and renders into bitmaps and pixel buffers.

#include <map>
#include <optional>
#include <string>

#include "imaging/bitmap.h"
#include "imaging/image.h"
#include "imaging/image_context.h"

namespace imaging::expanded {

// The kit's two contexts, created on first use: ciContext (no intermediate caching, float
// working format) and ciSoftwareRendererContext (software renderer requested, no caching). Both
// render on libvips' CPU pipeline.
const ImageContext& ciContext();
const ImageContext& ciSoftwareRendererContext();

// The extent rendered into 8-bit RGBA, 4·w bytes per row, w and h the integer parts of the
// extent size, carrying `scale` and `orientation`; none when nothing renders.
std::optional<Bitmap> imageFromCIImage(const Image& image, double scale, ImageOrientation orientation,
                                       bool useSoftwareRenderer);

// Metadata attached to an image rendered through a pixel buffer; readable as string fields of
// the result's pixels (vips::VImage::get_string(key)).
using ImageProperties = std::map<std::string, std::string>;

// The extent rendered into a 32-bit ARGB pixel buffer and a new image over that buffer, with
// the properties attached; none when the image renders nothing.
std::optional<Image> imageRenderedToPixelBufferWithOptions(const Image& image, const ImageProperties* properties,
                                                           bool useCPU);
// The same.
std::optional<Image> imageRenderedWithOptions(const Image& image, const ImageProperties* properties, bool useCPU);

}  // namespace imaging::expanded
