#pragma once
// The colour scales of the five map layers (shared by the maps and their legends).

#include "asset-kit/colour_scale.h"

namespace assets {

ColourScale elevationScale();     // metres, legend in km
ColourScale freeAirScale();       // mGal
ColourScale bouguerScale();       // mGal
ColourScale crustalFieldScale();  // nT

}  // namespace assets
