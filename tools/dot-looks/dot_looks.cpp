#include "dot_looks.h"

#include <algorithm>

namespace assets {

namespace {
const Rgb kRim = rgbFromHex(0x1b1b1f);
const Rgb kWhite = rgbFromHex(0xfbfbf7);
}  // namespace

// The dark rim is wide (over a third of the radius, some 3 pixels at the dots' usual size):
// a thinner one blurs into grey when the dot is drawn small, and a white dot then vanishes on
// the pale maps (free-air, Bouguer, crustal field). Light core on dark rim reads on every map.
DotLook normalDotLook() { return {{{0.5, kWhite}, {0.6, rgbFromHex(0xffb347)}, {1.0, kRim}}}; }

DotLook highlightedDotLook() {
    return {{{0.26, kWhite}, {0.62, rgbFromHex(0x22d3ee)}, {0.7, kWhite}, {1.0, kRim}}};
}

DotLook selectedDotLook() {
    return {{{0.2, kWhite}, {0.44, rgbFromHex(0xff3b1f)}, {0.56, kWhite}, {0.78, rgbFromHex(0xff3b1f)},
             {1.0, kRim}}};
}

double rimV(double height, double topRadius, double bottomRadius) {
    return topRadius / (bottomRadius + height + topRadius);
}

Canvas renderDot(const DotLook& look, double rim, int width, int height) {
    Canvas canvas(width, height, look.rings.back().colour, 1.0f);
    for (int y = 0; y < height; ++y) {
        const double v0 = double(y) / height, v1 = double(y + 1) / height;
        // Area-weighted mix of the rings this row straddles.
        float r = 0, g = 0, b = 0;
        double inner = 0.0;
        for (std::size_t i = 0; i < look.rings.size(); ++i) {
            const double outer = i + 1 == look.rings.size() ? 1e9 : look.rings[i].outerFraction * rim;
            const double overlap = std::max(0.0, std::min(v1, outer) - std::max(v0, inner));
            const float w = float(overlap / (v1 - v0));
            r += look.rings[i].colour.r * w;
            g += look.rings[i].colour.g * w;
            b += look.rings[i].colour.b * w;
            inner = outer;
        }
        for (int x = 0; x < width; ++x) canvas.setPixel(x, y, {r, g, b});
    }
    return canvas;
}

}  // namespace assets
