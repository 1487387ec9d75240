/*
 * countLevels bins every pixel that is not fully transparent by column and quantised level, per
 * channel and for luma. draw turns those counts into an opaque RGBA scope of the same width and
 * height. The picture's height sets the number of levels, so a 256-row picture gives levels 0 to
 * 255. draw reads only the Counts, so countLevels must run first; brightness and isGraticuleRow
 * serve draw.
 */
#pragma once
// A plain single-threaded CPU version of the waveform scope's two passes, computing what the
// kernels compute (shaders/uq_scope_waveform.glsl), to check the GPU against and to time it.

#include <cmath>
#include <cstdint>
#include <vector>

#include "imaging/bitmap.h"

namespace scope_reference {

// Levels run from 0 to height − 1, one per row of the scope.
struct Counts {
    int width = 0, height = 0;
    // width · height cells each, cell (level · width + x).
    std::vector<std::uint32_t> red, green, blue, luma;
};

inline Counts countLevels(const imaging::Bitmap& picture) {
    Counts c;
    c.width = picture.width(), c.height = picture.height();
    const std::size_t cells = std::size_t(c.width) * c.height;
    c.red.assign(cells, 0), c.green.assign(cells, 0), c.blue.assign(cells, 0), c.luma.assign(cells, 0);
    const float top = float(c.height - 1);
    // Maps a value in [0, 1] to the nearest of height levels: with height 256, 128/255 goes to
    // level 128 and 1.0 to level 255.
    auto level = [&](float v) { return std::size_t(std::nearbyint(v * top)); };
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const std::uint8_t* p = picture.pixel(x, y);
            // Fully transparent pixels add to no plane.
            if (p[3] == 0) continue;
            const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
            ++c.red[level(r) * c.width + x];
            ++c.green[level(g) * c.width + x];
            ++c.blue[level(b) * c.width + x];
            // Luma uses the Rec. 709 weights on the 0–1 channel values.
            ++c.luma[level(0.2126f * r + 0.7152f * g + 0.0722f * b) * c.width + x];
        }
    }
    return c;
}

// Zero stays black. Otherwise brightness rises on a log scale from 0.3 and caps at 1 once count
// reaches reference: with reference 64, one hit gives 0.3 + 0.7 / log2 65 ≈ 0.42.
inline float brightness(std::uint32_t count, float reference) {
    if (count == 0) return 0;
    return std::fmin(1.0f, 0.3f + 0.7f * std::log2(1.0f + float(count)) / std::log2(1.0f + reference));
}

// Marks five rows at the quarters, counted up from the bottom. For height 256 these are rows 255,
// 191, 127, 64 and 0, because 127.5 rounds to the even 128.
inline bool isGraticuleRow(int row, int height) {
    for (int quarter = 0; quarter <= 4; ++quarter) {
        if (row == height - 1 - int(std::nearbyint(quarter * 0.25f * float(height - 1)))) return true;
    }
    return false;
}

// Scope type 0 blend, 1 parade, 2 luma; RGBA, opaque.
inline imaging::Bitmap draw(const Counts& c, int type) {
    const int w = c.width, h = c.height;
    std::vector<std::uint8_t> pixels(std::size_t(w) * h * 4);
    // A quarter of the height, and at least 1, is the count that reaches full brightness.
    const float reference = std::fmax(1.0f, float(h) / 4.0f);
    // Parade: three panels of w / 3 columns for red, green and blue, each squeezing the whole
    // width. Any type other than 0 and 2 lands in this branch.
    const int panelWidth = w / 3;
    for (int y = 0; y < h; ++y) {
        // Output row y shows level h − 1 − y, so level 0 is at the bottom.
        const std::size_t row = std::size_t(h - 1 - y) * w;
        for (int x = 0; x < w; ++x) {
            float trace[3] = {0, 0, 0};
            if (type == 0) {
                trace[0] = brightness(c.red[row + x], reference);
                trace[1] = brightness(c.green[row + x], reference);
                trace[2] = brightness(c.blue[row + x], reference);
            } else if (type == 2) {
                trace[0] = trace[1] = trace[2] = brightness(c.luma[row + x], reference);
            } else if (panelWidth > 0 && x / panelWidth < 3) {
                const int channel = x / panelWidth, column = x - channel * panelWidth;
                // Panel column c sums source columns [c · w / panelWidth, (c + 1) · w /
                // panelWidth), and the reference grows with how many are summed. With w 512 and
                // panelWidth 170, column 0 covers 0–2 and column 1 covers 3–5. Columns from 3 ·
                // panelWidth on (510 and 511 here) get no trace.
                const int first = column * w / panelWidth, end = (column + 1) * w / panelWidth;
                const std::vector<std::uint32_t>& counts = channel == 0 ? c.red : channel == 1 ? c.green : c.blue;
                std::uint32_t count = 0;
                for (int i = first; i < end; ++i) count += counts[row + i];
                trace[channel] = brightness(count, std::fmax(1.0f, float(h) * float(end - first) / 4.0f));
            }
            std::uint8_t* out = &pixels[(std::size_t(y) * w + x) * 4];
            for (int i = 0; i < 3; ++i) {
                // Graticule rows are lifted to at least 0.2 (byte 51) in every channel.
                const float v = isGraticuleRow(y, h) ? std::fmax(trace[i], 0.2f) : trace[i];
                out[i] = std::uint8_t(std::nearbyint(v * 255.0f));
            }
            out[3] = 255;
        }
    }
    return imaging::Bitmap(w, h, std::move(pixels));
}

}  // namespace scope_reference
