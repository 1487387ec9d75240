#pragma once
// The globe's scale bar: the longest round distance that fits a given width at the scale of the
// view's centre. Widget-free; the view measures its scale and draws the bar.

#include <optional>
#include <string>

namespace measure {

struct ScaleBar {
    double lengthKm = 0;      // 1, 2 or 5 × a power of ten
    double lengthPixels = 0;  // ≤ the width it had to fit
    std::string label;        // "500 km", "20 km", "200 m"
};

// The bar for a view where one pixel spans `kmPerPixel` at the centre, at most `maximumPixels`
// wide. None when the scale is not positive and finite, or not even a metre fits.
std::optional<ScaleBar> scaleBarFor(double kmPerPixel, double maximumPixels);

}  // namespace measure
