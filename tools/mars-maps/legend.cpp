/*
 * Paints a map legend on a translucent panel: the unit at the top, a framed vertical ramp below it
 * and value ticks to its right. All lengths are given in points and scaled by pixelsPerPoint;
 * tickText formats the tick values.
 */
#include "legend.h"

#include <fmt/format.h>

#include <cmath>

namespace assets {

std::string tickText(double value) {
    const long rounded = std::lround(value);
    // lround rounds halves away from zero, so −0.4 prints as "0" and −4.5 as "−5", with U+2212 as
    // the sign.
    if (rounded < 0) return "\u2212" + std::to_string(-rounded);
    return std::to_string(rounded);
}

Canvas renderLegend(const ColourScale& scale, int width, int height, double pixelsPerPoint) {
    const double pt = pixelsPerPoint;
    Canvas canvas(width, height);
    const Rgb panel = rgbFromHex(0x101014), white = rgbFromHex(0xf4f4f4);
    canvas.fillRect(0, 0, width, height, panel, 0.55f);

    const int fontPx = int(std::lround(10 * pt));
    const Mask unit = renderText(scale.unit, fmt::format("DejaVu Sans Bold {}", fontPx));
    canvas.drawMask(unit, (width - unit.width) / 2, int(4 * pt), white);

    // At 2 px a point on a 400 px panel, the bar runs from 22 px plus the unit's height down to
    // 386 px, and from 10 to 32 px across.
    const double barTop = 4 * pt + unit.height + 7 * pt, barBottom = height - 7 * pt;
    const double barLeft = 5 * pt, barRight = 16 * pt;
    for (int y = int(barTop); y < int(barBottom); ++y) {
        const double position = 1.0 - (y + 0.5 - barTop) / (barBottom - barTop);
        // Invert the value scale numerically: the bar shows ramp positions directly.
        canvas.fillRect(barLeft, y, barRight, y + 1, scale.ramp.at(position));
    }
    // Hairline frame so light ends of the ramp stay visible on a light map.
    const Rgb frame = rgbFromHex(0xd0d0d0);
    canvas.fillRect(barLeft - pt, barTop - pt, barRight + pt, barTop, frame, 0.8f);
    canvas.fillRect(barLeft - pt, barBottom, barRight + pt, barBottom + pt, frame, 0.8f);
    canvas.fillRect(barLeft - pt, barTop, barLeft, barBottom, frame, 0.8f);
    canvas.fillRect(barRight, barTop, barRight + pt, barBottom, frame, 0.8f);

    double lastY = 1e9;
    // At 2 px a point the type is 20 px, so ticks nearer than 21 px to the last kept one are
    // dropped; lastY starts far below the bar, so the first tick always shows.
    const double minGap = fontPx * 1.05;
    // From the bottom up, so the lowest value always shows.
    for (double tick : scale.ticks) {
        // tickDivisor turns the tick back into the scale's unit, so 4 km times 1000 is looked up
        // as 4000 m; position 0 is the bar's bottom.
        const double y = barBottom - scale.scale.position(tick * scale.tickDivisor) * (barBottom - barTop);
        if (lastY - y < minGap) continue;
        lastY = y;
        canvas.fillRect(barRight, y - 0.5 * pt, barRight + 4 * pt, y + 0.5 * pt, white);
        const Mask label = renderText(tickText(tick), fmt::format("DejaVu Sans {}", fontPx));
        canvas.drawMask(label, int(barRight + 6 * pt), int(std::lround(y - label.height / 2.0)), white);
    }
    return canvas;
}

}  // namespace assets
