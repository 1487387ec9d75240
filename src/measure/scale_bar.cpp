#include "measure/scale_bar.h"

#include <fmt/format.h>

#include <cmath>

namespace measure {

std::optional<ScaleBar> scaleBarFor(double kmPerPixel, double maximumPixels) {
    if (!(kmPerPixel > 0) || !std::isfinite(kmPerPixel) || !(maximumPixels > 0) || !std::isfinite(maximumPixels))
        return std::nullopt;
    const double fits = kmPerPixel * maximumPixels;
    if (fits < 0.001) return std::nullopt;
    // The power of ten at or below what fits, then the largest of 5, 2 and 1 times it that fits.
    double decade = std::pow(10.0, std::floor(std::log10(fits)));
    if (decade * 10 <= fits) decade *= 10;  // log10 rounding just below a power of ten
    double length = decade;
    for (const double step : {5.0, 2.0}) {
        if (step * decade <= fits) {
            length = step * decade;
            break;
        }
    }
    if (length > fits) length = decade / 2;  // log10 rounding just above: 5 of the decade below
    if (length < 0.001) return std::nullopt;
    ScaleBar bar;
    bar.lengthKm = length;
    bar.lengthPixels = length / kmPerPixel;
    bar.label = length >= 1 ? fmt::format("{:.0f} km", length) : fmt::format("{:.0f} m", length * 1000);
    return bar;
}

}  // namespace measure
