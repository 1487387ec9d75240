#include "imaging/area_histogram.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "imaging/image_context.h"
#include "imaging/vips_runtime.h"

namespace imaging {
namespace {

constexpr int kBins = 64;
constexpr double kScale = 25, kReadBackFactor = 256;

// The value a half-float (11 significant bits, rounded to nearest even) stores for a finite
// non-negative float. Computed rather than converted: not every compiler has _Float16.
float atHalfPrecision(float value) {
    if (!(value < 65520.0f)) return INFINITY;  // past the largest half, 65504
    int exponent = 0;
    std::frexp(value, &exponent);
    // Eleven significant bits; below the smallest normal half, 2^-14, the spacing stays 2^-24.
    const float quantum = std::ldexp(1.0f, std::max(exponent, -13) - 11);
    return std::nearbyint(value / quantum) * quantum;
}

}  // namespace

std::optional<std::vector<HistogramEntry>> histogramFromAreaCIImage(const Image& image) {
    std::optional<Bitmap> bitmap = sharedImageContext().render(image);
    if (!bitmap) return std::nullopt;
    std::array<std::array<std::uint64_t, kBins>, 4> counts{};
    const std::uint8_t* p = bitmap->data();
    for (std::size_t i = 0; i < bitmap->byteCount(); i += 4) {
        for (int channel = 0; channel < 4; ++channel) ++counts[channel][p[i + channel] >> 2];
    }
    const double total = static_cast<double>(bitmap->width()) * bitmap->height();
    std::vector<HistogramEntry> entries(kBins);
    auto value = [&](int channel, int bin) {
        return atHalfPrecision(static_cast<float>(counts[channel][bin] / total * kScale)) * static_cast<float>(kReadBackFactor);
    };
    for (int bin = 0; bin < kBins; ++bin) entries[bin] = {value(0, bin), value(1, bin), value(2, bin), value(3, bin)};
    return entries;
}

}  // namespace imaging
