/*
 * Four per-pixel painters. colourMap and shadedRelief map each grid cell to one opaque pixel,
 * normalMap turns local slopes into encoded normals, and dimGlobe renders a limb-darkened
 * orthographic view of a finished map with 3 × 3 samples per pixel. Grids are read as row r,
 * column c and written as pixel (c, r).
 */
#include "map_layers.h"

#include <algorithm>
#include <cmath>

#include "asset-kit/orthographic.h"
#include "asset-kit/relief.h"

namespace assets {

Canvas colourMap(const Grid& field, const ColourScale& scale, const Grid* shade, double strength) {
    Canvas canvas(field.width, field.height, {}, 1.0f);
    for (int r = 0; r < field.height; ++r)
        for (int c = 0; c < field.width; ++c) {
            Rgb colour = scale.at(field.at(r, c));
            if (shade) {
                // Example at strength 0.55: shade 0.64 gives 0.45 + 0.88 · 0.64 ≈ 1.01, shade 0
                // dims the colour to 0.45 and shade 1 lifts it to 1.33.
                const float f = float((1.0 - strength) + strength * 1.6 * shade->at(r, c));
                colour = {colour.r * f, colour.g * f, colour.b * f};
            }
            canvas.setPixel(c, r, colour);
        }
    return canvas;
}

Canvas shadedRelief(const Grid& shade) {
    const Rgb dark = rgbFromHex(0x2a1a12), mid = rgbFromHex(0xa8683c), light = rgbFromHex(0xf3dcb8);
    Canvas canvas(shade.width, shade.height, {}, 1.0f);
    for (int r = 0; r < shade.height; ++r)
        for (int c = 0; c < shade.width; ++c) {
            // Flat ground under the default light has shade ≈ sin(40°) ≈ 0.64: mid tone.
            const float s = std::clamp(shade.at(r, c) / 0.64f, 0.0f, 1.6f);
            Rgb colour;
            // s runs from 0 to 1.6, giving dark at 0, mid at 1 and light at 1.6; shade 0.32 lands
            // halfway between dark and mid, and shade above about 1.02 is clamped to light.
            if (s < 1.0f) {
                colour = {dark.r + (mid.r - dark.r) * s, dark.g + (mid.g - dark.g) * s,
                          dark.b + (mid.b - dark.b) * s};
            } else {
                // Rescales 1..1.6 onto 0..1 for the mid-to-light blend.
                const float t = (s - 1.0f) / 0.6f;
                colour = {mid.r + (light.r - mid.r) * t, mid.g + (light.g - mid.g) * t,
                          mid.b + (light.b - mid.b) * t};
            }
            canvas.setPixel(c, r, colour);
        }
    return canvas;
}

Canvas normalMap(const Grid& topographyM, double exaggeration) {
    Canvas canvas(topographyM.width, topographyM.height, {}, 1.0f);
    for (int r = 0; r < topographyM.height; ++r)
        for (int c = 0; c < topographyM.width; ++c) {
            const Slope s = slopeAt(topographyM, r, c);
            // The normal tilts toward downhill, more so for steeper ground or larger exaggeration;
            // flat ground encodes as (0.5, 0.5, 1.0).
            const double nx = -exaggeration * s.east, ny = -exaggeration * s.north, nz = 1.0;
            const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
            // ny points north; the bitangent (+v) points south.
            canvas.setPixel(c, r, {float(0.5 + 0.5 * nx / length), float(0.5 - 0.5 * ny / length),
                                   float(0.5 + 0.5 * nz / length)});
        }
    return canvas;
}

Canvas dimGlobe(const Canvas& globalMap, int size, double centreLatitudeDeg,
                double centreLongitudeDeg, double brightness) {
    Canvas canvas(size, size);
    const OrthographicView view(centreLatitudeDeg, centreLongitudeDeg);
    // The disc fills 92 % of the image, a 235.5 px radius at 512 px, which leaves a margin around
    // the limb.
    const double radius = size * 0.46;
    const int samples = 3;  // per axis, for a smooth limb
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, cover = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    // Sub-sample positions are in disc radii, x to the right and y up from the
                    // image centre, so (±1, 0) lies on the limb.
                    const double px = (x + (sx + 0.5) / samples - size / 2.0) / radius;
                    const double py = (size / 2.0 - (y + (sy + 0.5) / samples)) / radius;
                    const auto point = view.unproject(px, py);
                    // Samples off the disc add nothing and lower the pixel's coverage.
                    if (!point) continue;
                    // East longitude 0..360 spans the map's width and latitude 90 N..90 S its
                    // height; clamping keeps 360° and the south pole inside the last column or
                    // row.
                    const int col = std::clamp(int(point->longitudeDeg / 360.0 * globalMap.width()), 0,
                                               globalMap.width() - 1);
                    const int row = std::clamp(int((90.0 - point->latitudeDeg) / 180.0 * globalMap.height()),
                                               0, globalMap.height() - 1);
                    const Rgb colour = globalMap.pixel(col, row);
                    // The light runs from 0.35 · brightness where limbCosine is 0 to full
                    // brightness where it is 1.
                    const float light = float(brightness * (0.35 + 0.65 * OrthographicView::limbCosine(px, py)));
                    r += colour.r * light;
                    g += colour.g * light;
                    b += colour.b * light;
                    cover += 1;
                }
            // Colour is averaged over the samples that hit, and alpha is the hit fraction, so 6
            // hits of 9 give 0.67 along the limb; pixels with no hit are left as created.
            if (cover > 0) canvas.setPixel(x, y, {r / cover, g / cover, b / cover}, cover / (samples * samples));
        }
    return canvas;
}

}  // namespace assets
