#pragma once
// Rendering contexts: where an image recipe is evaluated into a Bitmap.
//
// Working format: four channels of 32-bit float (libvips has no half-float band format).
// Decoding and resampling run on the source's own samples; colour arithmetic (styles, tint,
// enhancement) runs in float, and rendering rounds and clamps to 8-bit RGBA.
//
// libvips evaluates on the CPU with its own thread pool; the software-renderer flag is kept so
// callers can state their wish, and changes nothing.

#include <memory>
#include <optional>
#include <string>

#include "imaging/bitmap.h"
#include "imaging/image.h"
#include "imaging/image_geometry.h"

namespace imaging {

enum class WorkingFormat {
    rgbaFloat32,  // four 32-bit float channels, 0–255 scale
};

struct ImageContextOptions {
    bool useSoftwareRenderer = false;
    bool cacheIntermediates = true;
    WorkingFormat workingFormat = WorkingFormat::rgbaFloat32;
    std::string workingColorSpace = "sRGB";
    std::string outputColorSpace = "sRGB";
};

class ImageContext {
public:
    // Largest image, in pixels per side, a context accepts as input and produces as output.
    static constexpr int kMaximumImageSide = 16384;

    explicit ImageContext(ImageContextOptions options = {});

    const ImageContextOptions& options() const { return options_; }
    WorkingFormat workingFormat() const { return options_.workingFormat; }
    Size maximumInputImageSize() const { return {kMaximumImageSide, kMaximumImageSide}; }
    Size maximumOutputImageSize() const { return {kMaximumImageSide, kMaximumImageSide}; }

    // Renders the whole extent into 8-bit RGBA (grey, CMYK, 16-bit and float sources are
    // converted; an opaque alpha is added when missing). std::nullopt for the empty image, an
    // infinite extent, a side over the maximum output size, or a decode failure (corrupt or
    // truncated data surfaces here, since decoding is lazy). Thread-safe.
    std::optional<Bitmap> render(const Image& image) const;

private:
    ImageContextOptions options_;
};

// The process-wide context, created on first use (safe under concurrent first use); it lives
// until the process ends.
const ImageContext& sharedImageContext();

// The pixels as 8-bit sRGB with alpha, still a lazy recipe; what renders and encoders write.
// Throws vips::VError on failure.
vips::VImage toRgba8(const vips::VImage& pixels);

// The pixels in the working format: sRGB with alpha as four 32-bit floats on a 0–255 scale.
vips::VImage toWorkingRgba(const vips::VImage& pixels);

}  // namespace imaging
