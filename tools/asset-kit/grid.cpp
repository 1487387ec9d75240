/*
 * Samples, resamples and summarises equirectangular Grids. Columns wrap around the 0°/360° seam
 * and rows clamp at the poles. Every routine places cell centres at (index + 0.5) cell widths,
 * matching Grid::latitudeDeg and Grid::longitudeDeg.
 */
#include "grid.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace assets {

namespace {

// C++ % keeps the sign of the dividend, so -1 % 1440 is -1, and this turns it into 1439. The width
// must be positive.
int wrapColumn(int col, int width) {
    col %= width;
    return col < 0 ? col + width : col;
}

// Interpolates between p1 (t = 0) and p2 (t = 1), with p0 and p3 shaping the tangents. The result
// can overshoot the range of the four inputs.
float catmullRom(float p0, float p1, float p2, float p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

}  // namespace

float sampleBilinear(const Grid& grid, double latitudeDeg, double longitudeDeg) {
    // Converts to continuous pixel coordinates in which cell centres sit at whole numbers. With
    // height 720, latitude 89.875 gives y = 0.5 × 4 − 0.5 = 0, the centre of row 0.
    const double y = (90.0 - latitudeDeg) * grid.height / 180.0 - 0.5;
    const double x = longitudeDeg * grid.width / 360.0 - 0.5;
    // Beyond the outermost centres the row is clamped, so a pole-ward sample repeats the edge row.
    const double yc = std::clamp(y, 0.0, double(grid.height - 1));
    const int r0 = std::min(int(std::floor(yc)), grid.height - 1);
    const int r1 = std::min(r0 + 1, grid.height - 1);
    const double fy = yc - r0;
    // x is never clamped. Longitude 0 gives x = −0.5, so c0 wraps to the last column and c1 is 0,
    // with fx = 0.5, blending across the seam.
    const int c0f = int(std::floor(x));
    const double fx = x - c0f;
    const int c0 = wrapColumn(c0f, grid.width);
    const int c1 = wrapColumn(c0f + 1, grid.width);
    const double top = grid.at(r0, c0) * (1 - fx) + grid.at(r0, c1) * fx;
    const double bottom = grid.at(r1, c0) * (1 - fx) + grid.at(r1, c1) * fx;
    return float(top * (1 - fy) + bottom * fy);
}

Grid resampleCubic(const Grid& grid, int width, int height) {
    // Separable: columns first (wrapping), then rows (clamped at the poles).
    Grid wide(width, grid.height);
    for (int c = 0; c < width; ++c) {
        // Uses the same centre mapping as the rows. Halving 1440 to 720 columns puts output column
        // 0 at source x = 1.5, between source columns 1 and 2.
        const double x = (c + 0.5) * grid.width / width - 0.5;
        const int x0 = int(std::floor(x));
        const float t = float(x - x0);
        const int cols[4] = {wrapColumn(x0 - 1, grid.width), wrapColumn(x0, grid.width),
                             wrapColumn(x0 + 1, grid.width), wrapColumn(x0 + 2, grid.width)};
        for (int r = 0; r < grid.height; ++r)
            wide.at(r, c) = catmullRom(grid.at(r, cols[0]), grid.at(r, cols[1]), grid.at(r, cols[2]),
                                       grid.at(r, cols[3]), t);
    }
    Grid out(width, height);
    for (int r = 0; r < height; ++r) {
        const double y = (r + 0.5) * grid.height / height - 0.5;
        const int y0 = int(std::floor(y));
        const float t = float(y - y0);
        int rows[4];
        // The rows are clamped rather than wrapped, so next to a pole the edge row is repeated as
        // its own neighbour.
        for (int k = 0; k < 4; ++k) rows[k] = std::clamp(y0 - 1 + k, 0, grid.height - 1);
        for (int c = 0; c < width; ++c)
            out.at(r, c) = catmullRom(wide.at(rows[0], c), wide.at(rows[1], c), wide.at(rows[2], c),
                                      wide.at(rows[3], c), t);
    }
    return out;
}

Range valueRange(const Grid& grid) {
    // An empty grid returns {0, 0}.
    if (grid.values.empty()) return {};
    const auto [lo, hi] = std::minmax_element(grid.values.begin(), grid.values.end());
    return {*lo, *hi};
}

float areaQuantile(const Grid& grid, double fraction) {
    std::vector<std::pair<float, double>> weighted;
    weighted.reserve(grid.values.size());
    double total = 0.0;
    for (int r = 0; r < grid.height; ++r) {
        // Each cell's area weight is the cosine of its centre latitude, so rows near the poles
        // count for little.
        const double w = std::cos(grid.latitudeDeg(r) * std::numbers::pi / 180.0);
        for (int c = 0; c < grid.width; ++c) weighted.emplace_back(grid.at(r, c), w);
        // Adding w once per column makes total the sum of every cell's weight.
        total += w * grid.width;
    }
    // Sorting the pairs puts values in ascending order, with ties ordered by weight.
    std::sort(weighted.begin(), weighted.end());
    double accumulated = 0.0;
    for (const auto& [value, w] : weighted) {
        accumulated += w;
        // Fraction 0 returns the smallest value. A fraction the running sum never reaches, such as
        // 1.2, falls through to the largest value.
        if (accumulated >= fraction * total) return value;
    }
    return weighted.empty() ? 0.0f : weighted.back().first;
}

}  // namespace assets
