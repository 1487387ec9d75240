#pragma once
// The surface data grids under the readout: elevation, free-air and Bouguer gravity anomalies and
// the radial crustal field on one global equirectangular grid, and their compact file
// "surface_grids.bin" (written at build time by tools/mars-grids).
//
// Grid convention (as the map textures): row 0 touches the north pole, column 0 starts at 0°E,
// longitudes grow eastward; cell (row, col) is centred at latitude 90 − (row + 0.5)·180/height
// and east longitude (col + 0.5)·360/width. Latitudes are planetocentric.
//
// File layout, little-endian throughout:
//   0   8 bytes  magic "AREOGRID"
//   8   u16      version (1)
//   10  u16      layer count (4)
//   12  u32      width, u32 height (cells)
//   20  4 × 32   per layer: name (16 bytes, ASCII, NUL-padded), unit (8 bytes, likewise),
//                f32 scale, f32 offset: value = offset + scale × sample
//   148          samples: int16, layer after layer, each row-major from row 0
// The file is exactly that long. Layers come in the order of SurfaceLayer with the names and
// units of layerNames/layerUnits; a file with anything else is refused.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace globe {

enum class SurfaceLayer : int { elevation = 0, freeAirGravity, bouguerGravity, radialField };

class SurfaceGrids {
public:
    static constexpr int layerCount = 4;
    static constexpr std::array<std::string_view, layerCount> layerNames{"elevation", "free-air", "bouguer",
                                                                         "radial-field"};
    static constexpr std::array<std::string_view, layerCount> layerUnits{"m", "mGal", "mGal", "nT"};
    static constexpr std::uint16_t version = 1;
    static constexpr std::size_t headerSize = 20 + layerCount * 32;
    static constexpr int maximumWidth = 8192;   // cells; anything larger is not a grid of ours
    static constexpr int maximumHeight = 4096;

    struct Layer {
        float scale = 1;   // units per sample step
        float offset = 0;  // units at sample 0
        std::vector<std::int16_t> samples;  // width × height, row-major
    };

    // Quantises four float grids (each width × height, row-major, in the layer's unit) to 16
    // bits over each layer's own range.
    static SurfaceGrids quantized(int width, int height, const std::array<std::span<const float>, layerCount>& values);

    // The file's bytes, and back. decode refuses anything but a complete, consistent file of
    // this layout with a sentence saying what is wrong.
    std::vector<std::uint8_t> encode() const;
    static std::variant<SurfaceGrids, std::string> decode(std::span<const std::uint8_t> bytes);
    // Reads and decodes a file; the error names the file.
    static std::variant<SurfaceGrids, std::string> load(const std::filesystem::path& file);

    int width() const { return width_; }
    int height() const { return height_; }
    const Layer& layer(SurfaceLayer which) const { return layers_[std::size_t(which)]; }
    // The value of one cell in the layer's unit.
    float value(SurfaceLayer which, int row, int col) const
    {
        const Layer& l = layer(which);
        return l.offset + l.scale * float(l.samples[std::size_t(row) * std::size_t(width_) + std::size_t(col)]);
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::array<Layer, layerCount> layers_;
};

}  // namespace globe
