#pragma once
// The vertical colour bar shown beside a map: the ramp from the lowest value (bottom) to the
// highest (top), tick marks with values and the unit above, on a translucent dark panel.

#include "asset-kit/canvas.h"
#include "asset-kit/colour_scale.h"

namespace assets {

// width x height pixels; pixelsPerPoint scales strokes and type (2 for a 2x legend).
// Ticks closer than about one text line to a kept tick are left out.
Canvas renderLegend(const ColourScale& scale, int width, int height, double pixelsPerPoint);

// The tick label for a value: whole numbers with a true minus sign ("−4", "0", "20").
std::string tickText(double value);

}  // namespace assets
