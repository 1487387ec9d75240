#pragma once
// Turning global grids into the pictures the globe wears: colour-scaled maps with relief
// shading, the shaded-relief map, the tangent-space normal map and the idle placeholder.

#include "asset-kit/canvas.h"
#include "asset-kit/colour_scale.h"
#include "asset-kit/grid.h"

namespace assets {

// Each cell coloured by scale; when shade is given (0..1, same size), the colour is
// multiplied by (1 - strength) + strength * 1.6 * shade, so flat ground keeps roughly its
// colour and slopes facing the light brighten.
Canvas colourMap(const Grid& field, const ColourScale& scale, const Grid* shade, double strength);

// Hillshade tinted ochre: dark umber in shadow to pale sand in light.
Canvas shadedRelief(const Grid& shade);

// Tangent-space normal map of the topography in the renderer's convention (tangent along +u,
// bitangent along +v): red = +east (increasing u), green = +south (down in the picture,
// increasing v), blue = outward; each channel stores 0.5 + 0.5 n.
Canvas normalMap(const Grid& topographyM, double exaggeration);

// A dim Mars disc (orthographic, limb-darkened) from a global colour map, on transparent
// ground, size x size pixels.
Canvas dimGlobe(const Canvas& globalMap, int size, double centreLatitudeDeg,
                double centreLongitudeDeg, double brightness);

}  // namespace assets
