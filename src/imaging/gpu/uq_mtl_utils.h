#pragma once
// GPU texture utilities of the image kit: image size limits, the fit matrix of a texture in a
// view, and colour histograms of textures and images.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "imaging/area_histogram.h"
#include "imaging/gpu/uq_metal_context.h"
#include "imaging/image.h"
#include "imaging/image_geometry.h"
#include "platform/compute/image2d.h"

namespace imaging {

// A 2 × 2 matrix of 32-bit floats as two columns.
using Float2x2 = std::array<std::array<float, 2>, 2>;

class UQMTLUtils {
public:
    // The one instance, made on first use (safe under concurrent first use). Making it logs
    // four lines (standard error):
    //   "input GPU texture max size w:%f  h:%f "    the device's largest 2D texture
    //   "input CPU texture max size w:%f  h:%f "    ciSoftwareRendererContext's largest input
    //   "output GPU texture- max size w:%f  h:%f "  the device's largest 2D texture
    //   "output CPU texture- max size w:%f  h:%f "  ciSoftwareRendererContext's largest output
    // (Vulkan has one limit for images read and written. Without a GPU device the GPU lines
    // show ciContext's sizes, the context that then does the work.)
    static const UQMTLUtils& sharedInstance();

    // The scale that fits a texture into a view keeping its aspect: with a = texture w / h and
    // b = view w / h (32-bit floats), columns (1, 0), (0, b / a) when a ≥ b, else (a / b, 0),
    // (0, 1).
    static Float2x2 scaleMatrixForTextureSize(Size textureSize, Size viewSize);

    // 255 entries, entry k holding the counts of level k + 1 (1…255; level 0 is not reported) of
    // the texture's red, green and blue as {R, G, B, A = 0}, counted the context's way (its
    // histogramMethod: the kit's kernel uq_texture_histogram on the device, or for 8-bit RGBA and
    // BGRA textures on a CPU device where that measured quicker, read back and counted on the
    // CPU; the bins are the same). Without a context, a device or that kernel: the texture read back as an image and histogramFromAreaCIImage of it (64
    // entries). None for no texture, or when the GPU work fails (logged).
    static std::optional<std::vector<HistogramEntry>> histogramFromMTLTexture(
        const std::shared_ptr<platform::compute::Image2D>& texture, const UQMetalContext* context);
    // The image kit's area histogram (64 entries; see area_histogram.h); none for no image.
    static std::optional<std::vector<HistogramEntry>> histogramFromAreaCIImage(const std::optional<Image>& image);

    // The largest picture the kit works on: for RAW pictures (t × t, t = 3500 when the GPU takes
    // inputs over 8192 pixels wide, else 1800), else the GPU's and ciContext's smaller limits,
    // at most 3900 × 3900.
    Size maxImageSizeForRAW(bool raw) const { return raw ? maxImagRAWSize_ : maxImageSize_; }
    Size minImageSize() const { return {10, 10}; }

private:
    UQMTLUtils();

    Size maxImageSize_;
    Size maxImagRAWSize_;
};

}  // namespace imaging
