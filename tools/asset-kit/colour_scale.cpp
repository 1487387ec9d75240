/*
 * Turns packed 0xRRGGBB values into 0..1 sRGB, builds the two fixed eleven-stop ramps from them,
 * and maps a quantity to a ramp position through knots. ColourScale::at chains
 * ValueScale::position into ColourRamp::at.
 */
#include "colour_scale.h"

#include <algorithm>
#include <cmath>

namespace assets {

Rgb rgbFromHex(unsigned hex) {
    // Each channel is one byte of the packed value, so 0xff maps to exactly 1.0 and 0x00 to 0.0.
    return {float((hex >> 16) & 0xff) / 255.0f, float((hex >> 8) & 0xff) / 255.0f,
            float(hex & 0xff) / 255.0f};
}

Rgb ColourRamp::at(double position) const {
    // The position is scaled into stop-index space and needs at least two stops. With 11 stops,
    // position 0.5 gives t = 5.0, i = 5, f = 0, which is exactly stop 5. Position 1.0 gives t =
    // 10, and i is capped at 9 so that f = 1 lands on the last stop.
    const double t = std::clamp(position, 0.0, 1.0) * double(stops_.size() - 1);
    const std::size_t i = std::min(std::size_t(t), stops_.size() - 2);
    const float f = float(t - double(i));
    const Rgb& a = stops_[i];
    const Rgb& b = stops_[i + 1];
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

ColourRamp ColourRamp::elevation() {
    std::vector<Rgb> stops;
    for (unsigned hex : {0x440154u, 0x482878u, 0x3e4989u, 0x31688eu, 0x26828eu, 0x1f9e89u,
                         0x35b779u, 0x6ece58u, 0xb5de2bu, 0xfde725u, 0xfff6c8u})
        stops.push_back(rgbFromHex(hex));
    return ColourRamp(std::move(stops));
}

ColourRamp ColourRamp::diverging() {
    std::vector<Rgb> stops;
    for (unsigned hex : {0x053061u, 0x2166acu, 0x4393c3u, 0x92c5deu, 0xd1e5f0u, 0xf7f7f7u,
                         0xfddbc7u, 0xf4a582u, 0xd6604du, 0xb2182bu, 0x67001fu})
        stops.push_back(rgbFromHex(hex));
    return ColourRamp(std::move(stops));
}

double ValueScale::position(double value) const {
    // Knot values must strictly increase, or the division below is by zero. The scan stops at the
    // first knot at or above the value. With knots (0, 0), (100, 0.5) and (1000, 1), the value 550
    // lands between the last two and gives 0.5 + 0.5 × 450 / 900 = 0.75.
    if (value <= knots_.front().value) return knots_.front().position;
    for (std::size_t i = 1; i < knots_.size(); ++i)
        if (value <= knots_[i].value) {
            const auto& a = knots_[i - 1];
            const auto& b = knots_[i];
            return a.position + (b.position - a.position) * (value - a.value) / (b.value - a.value);
        }
    return knots_.back().position;
}

}  // namespace assets
