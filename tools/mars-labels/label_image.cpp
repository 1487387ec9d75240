/*
 * Draws a band's name as a centred, upper-cased label: upperCase folds the text through GLib, then
 * renderLabel shrinks the font until the text fits and paints a dimmed, dilated glow under light
 * letters.
 */
#include "label_image.h"

#include <fmt/format.h>
#include <glib.h>

#include <algorithm>
#include <cmath>

namespace assets {

std::string upperCase(const std::string& utf8) {
    gchar* upper = g_utf8_strup(utf8.c_str(), gssize(utf8.size()));
    // A null result from GLib falls back to the name as given; g_free accepts null.
    std::string out = upper ? upper : utf8;
    g_free(upper);
    return out;
}

Canvas renderLabel(const std::string& name, double aspect, int heightPx) {
    const int width = std::max(heightPx, int(std::lround(heightPx * aspect)));
    Canvas canvas(width, heightPx, rgbFromHex(0x000000), 0.0f);
    const std::string text = upperCase(name);
    int fontPx = int(heightPx * 0.46);
    Mask mask;
    // At 128 px the font starts at 58 px and drops by 2 px each try; if even 8 px is too wide, the
    // 8 px mask is kept.
    for (; fontPx >= 8; fontPx -= 2) {
        mask = renderText(text, fmt::format("DejaVu Sans Bold {}", fontPx), fontPx * 0.12);
        if (mask.width <= width * 0.94) break;
    }
    const int halo = std::max(2, fontPx / 7);
    const Mask glow = dilate(mask, halo);
    const int x = (width - mask.width) / 2, y = (heightPx - mask.height) / 2;
    canvas.drawMask(glow, x - halo, y - halo, rgbFromHex(0x120c08), 0.75f);
    canvas.drawMask(mask, x, y, rgbFromHex(0xfff4e2));
    return canvas;
}

}  // namespace assets
