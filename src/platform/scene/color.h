#pragma once
// A colour as four floats in 0…1: sRGB-encoded red, green, blue and a straight (not premultiplied)
// alpha. The renderer linearises colours before lighting.

namespace scene {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    // A grey of white level w (0 black, 1 white) and opacity a.
    static constexpr Color white(float w = 1, float alpha = 1) { return {w, w, w, alpha}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace scene
