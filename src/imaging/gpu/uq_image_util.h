#pragma once
// Stateless helpers over images, reached through one shared instance.

#include <cstdint>
#include <optional>

#include "imaging/image.h"
#include "imaging/image_context.h"

namespace imaging {

class UQImageUtil {
public:
    // The one instance, created on first use.
    static const UQImageUtil& sharedInstance();

    // The image category's contexts (see image_rendering.h).
    static const ImageContext& ciContext();
    static const ImageContext& ciSoftwareRendererContext();

    // Scaled to `size` from the extent: mode 0 fits (min of the ratios), mode 1 fills (max), any
    // other mode stretches to both ratios; to the origin. None for no image.
    std::optional<Image> image(const std::optional<Image>& image, Size size, std::int32_t contentMode) const;
    // Scaled by the two factors, to the origin.
    Image image(const Image& image, double scaleW, double scaleH) const;
    // The waveform scope of the image (0 blend, 1 parade, 2 luma; others draw 0): the output of
    // the registered filter "UQWaveformScopeFilter", which is the input itself when the GPU
    // kernel cannot run.
    Image image(const Image& image, long waveformType) const;
};

}  // namespace imaging
