/*
 * Samples the surface grids at a position and formats readings as status-line text. sample first
 * normalises the position. It then finds the four surrounding cell centres, wrapping longitudes
 * and clamping rows, and blends each layer bilinearly before applying that layer's offset and
 * scale. readoutText joins positionText with each value, formatted through signedText.
 */
#include "globe/surface_readout.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace globe {
namespace {

// fmt's text of a number with the typographic minus sign.
std::string signedText(double value, int decimals)
{
    // The magnitude is formatted separately so the sign can be added afterwards. For example,
    // −0.04 at one decimal gives "0.0", which has only zeros and so stays unsigned.
    std::string text = fmt::format("{:.{}f}", std::abs(value), decimals);
    // −0.0 and values that round to zero read as 0.
    if (value < 0 && text.find_first_not_of("0.") != std::string::npos) text.insert(0, "\u2212");
    return text;
}

}  // namespace

SurfaceReadout::SurfaceReadout(SurfaceGrids grids) : grids_(std::move(grids)) {}

std::optional<SurfaceReading> SurfaceReadout::sample(double latitudeDeg, double eastLongitudeDeg) const
{
    if (!std::isfinite(latitudeDeg) || !std::isfinite(eastLongitudeDeg)) return std::nullopt;
    SurfaceReading reading;
    reading.latitudeDeg = std::clamp(latitudeDeg, -90.0, 90.0);
    double longitude = std::fmod(eastLongitudeDeg, 360.0);
    if (longitude < 0) longitude += 360.0;
    if (longitude >= 360.0) longitude = 0;  // fmod of a tiny negative value
    reading.eastLongitudeDeg = longitude;

    const int width = grids_.width(), height = grids_.height();
    // Continuous cell coordinates: cell centres sit at whole numbers.
    const double x = longitude * width / 360.0 - 0.5;
    // Clamping to the outermost centres keeps both rows in range. fy is zero at the top row, and
    // row1 repeats row0 at the bottom, so nothing blends across a pole.
    const double y = std::clamp((90.0 - reading.latitudeDeg) * height / 180.0 - 0.5, 0.0, double(height - 1));
    const double x0 = std::floor(x);
    const double fx = x - x0, fy = y - std::floor(y);
    // C++ % keeps the sign of a negative x0; adding width and applying % again yields 0 … width−1.
    const int col0 = (int(x0) % width + width) % width;
    const int col1 = col0 + 1 == width ? 0 : col0 + 1;
    const int row0 = int(y);
    const int row1 = std::min(row0 + 1, height - 1);
    const double w00 = (1 - fx) * (1 - fy), w01 = fx * (1 - fy), w10 = (1 - fx) * fy, w11 = fx * fy;
    const std::size_t i00 = std::size_t(row0) * std::size_t(width) + std::size_t(col0);
    const std::size_t i01 = std::size_t(row0) * std::size_t(width) + std::size_t(col1);
    const std::size_t i10 = std::size_t(row1) * std::size_t(width) + std::size_t(col0);
    const std::size_t i11 = std::size_t(row1) * std::size_t(width) + std::size_t(col1);
    const auto blend = [&](SurfaceLayer which) {
        const SurfaceGrids::Layer& layer = grids_.layer(which);
        const double steps = w00 * layer.samples[i00] + w01 * layer.samples[i01] + w10 * layer.samples[i10] +
                             w11 * layer.samples[i11];
        // The blended sample is mapped linearly into the reading's units.
        return double(layer.offset) + double(layer.scale) * steps;
    };
    reading.elevationM = blend(SurfaceLayer::elevation);
    reading.freeAirMGal = blend(SurfaceLayer::freeAirGravity);
    reading.bouguerMGal = blend(SurfaceLayer::bouguerGravity);
    reading.radialFieldNT = blend(SurfaceLayer::radialField);
    return reading;
}

std::string positionText(double latitudeDeg, double eastLongitudeDeg)
{
    // The letter follows the absolute latitude, so −0.0 reads as N.
    return fmt::format("{:.2f}\u00b0 {}, {:.2f}\u00b0 E", std::abs(latitudeDeg), latitudeDeg < 0 ? 'S' : 'N',
                       eastLongitudeDeg);
}

std::string readoutText(const SurfaceReading& reading)
{
    return fmt::format("{} \u00b7 Elevation {} m \u00b7 Free-air {} mGal \u00b7 Bouguer {} mGal \u00b7 Radial field {} nT",
                       positionText(reading.latitudeDeg, reading.eastLongitudeDeg),
                       signedText(reading.elevationM, 0), signedText(reading.freeAirMGal, 1),
                       signedText(reading.bouguerMGal, 1), signedText(reading.radialFieldNT, 1));
}

}  // namespace globe
