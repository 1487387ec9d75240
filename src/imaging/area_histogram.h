#pragma once
// The colour histogram of an image's whole extent in 64 bins per channel.

#include <optional>
#include <vector>

#include "imaging/image.h"

namespace imaging {

struct HistogramEntry {
    float red = 0, green = 0, blue = 0, alpha = 0;
};

// 64 entries; entry k holds, per channel of the 8-bit render, the share of pixels whose value
// falls in bin k (values 4k to 4k + 3) × 25, stored at half-float precision, then × 256. A
// channel's entries therefore add up to about 6400. None for an image that renders nothing.
std::optional<std::vector<HistogramEntry>> histogramFromAreaCIImage(const Image& image);

}  // namespace imaging
