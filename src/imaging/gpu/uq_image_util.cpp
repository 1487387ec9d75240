/*
 * Image helpers that hand the work to the expanded rendering and transform functions, or to the
 * waveform scope filter fetched from the filter registry.
 */
#include "imaging/gpu/uq_image_util.h"

#include <algorithm>

#include "imaging/gpu/image_filter.h"
#include "imaging/gpu/uq_waveform_scope_filter.h"
#include "imaging/image_rendering.h"
#include "imaging/image_transforms.h"

namespace imaging {

const UQImageUtil& UQImageUtil::sharedInstance() {
    static const UQImageUtil instance;
    return instance;
}

const ImageContext& UQImageUtil::ciContext() { return expanded::ciContext(); }

const ImageContext& UQImageUtil::ciSoftwareRendererContext() { return expanded::ciSoftwareRendererContext(); }

std::optional<Image> UQImageUtil::image(const std::optional<Image>& source, Size size, std::int32_t contentMode) const {
    if (!source) return std::nullopt;
    const Size extent = source->extent().size();
    // Per-axis ratios of target to extent. For a 400×200 source and a 200×200 target, sx = 0.5 and
    // sy = 1. Mode 0 scales by 0.5 (giving 200×100), mode 1 scales by 1 (giving 400×200), and any
    // other mode scales x by 0.5 and y by 1.
    const double sx = size.width / extent.width, sy = size.height / extent.height;
    switch (contentMode) {
        case 0: return expanded::imageScale(*source, std::min(sx, sy));
        case 1: return expanded::imageScale(*source, std::max(sx, sy));
        default: return image(*source, sx, sy);
    }
}

Image UQImageUtil::image(const Image& source, double scaleW, double scaleH) const {
    return expanded::imageScaleW(source, scaleW, scaleH);
}

Image UQImageUtil::image(const Image& source, long waveformType) const {
    // Registration runs on every call, ahead of the lookup by name.
    UQWaveformScopeFilter::registerFilter();
    const std::unique_ptr<ImageFilter> filter = FilterRegistry::filterWithName(UQWaveformScopeFilter::kName);
    // When the registry yields no filter, the source is returned unchanged.
    if (!filter) return source;
    filter->setValue("inputImage", source);
    filter->setValue("scopeType", static_cast<double>(waveformType));
    // When the filter produces no output, the result is a default-constructed Image.
    return filter->outputImage().value_or(Image());
}

}  // namespace imaging
