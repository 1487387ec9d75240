#pragma once
// A global equirectangular raster of one quantity: row 0 touches the north pole, column 0
// starts at 0°E, longitudes grow eastward. Pixel (row, col) covers a cell whose centre is
// at latitude 90 - (row + 0.5) * 180 / height and east longitude (col + 0.5) * 360 / width.

#include <cstddef>
#include <vector>

namespace assets {

struct Grid {
    int width = 0;
    int height = 0;
    std::vector<float> values;  // row-major, width * height

    Grid() = default;
    Grid(int w, int h, float fill = 0.0f) : width(w), height(h), values(std::size_t(w) * h, fill) {}

    float& at(int row, int col) { return values[std::size_t(row) * width + col]; }
    float at(int row, int col) const { return values[std::size_t(row) * width + col]; }

    double latitudeDeg(int row) const { return 90.0 - (row + 0.5) * 180.0 / height; }
    double longitudeDeg(int col) const { return (col + 0.5) * 360.0 / width; }
};

// Value at (latitude, east longitude) in degrees, bilinear, wrapping in longitude and
// clamping at the poles.
float sampleBilinear(const Grid& grid, double latitudeDeg, double longitudeDeg);

// The grid resampled to width x height with a Catmull-Rom kernel (wraps in longitude).
Grid resampleCubic(const Grid& grid, int width, int height);

struct Range {
    float min = 0.0f;
    float max = 0.0f;
};
Range valueRange(const Grid& grid);

// Value below which the given fraction (0..1) of the cells' area lies (cos-latitude weights).
float areaQuantile(const Grid& grid, double fraction);

}  // namespace assets
