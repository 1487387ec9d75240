#pragma once
// The three looks of a landmark dot. The dot is a closed disc turned to face the camera; its
// texture is laid on in polar form: the image's columns run around the disc and its rows run
// from v = 0 at the centre to v = rimV at the rim (rimV = rt / (rb + h + rt), 0.45 for the
// small disc, 0.48 for the large one); the rows below fall on the edge and the back. So a look
// is a stack of horizontal bands, each a ring of the disc.

#include <vector>

#include "asset-kit/canvas.h"

namespace assets {

struct Ring {
    double outerFraction;  // outer edge of the ring as a fraction of the disc radius, 0..1
    Rgb colour;
};

struct DotLook {
    std::vector<Ring> rings;  // from the centre outward; the last ring also covers edge and back
};

DotLook normalDotLook();       // white core, wide dark rim: reads on light and dark maps
DotLook highlightedDotLook();  // cyan ring around a white core, dark rim
DotLook selectedDotLook();     // red-and-white target, dark rim

// v of the rim for a closed disc of height h and radii rt, rb.
double rimV(double height, double topRadius, double bottomRadius);

// The look as a width x height image for a disc whose rim lies at v = rim; ring edges are
// anti-aliased over one row.
Canvas renderDot(const DotLook& look, double rim, int width, int height);

}  // namespace assets
