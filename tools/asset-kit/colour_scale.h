#pragma once
// Colour ramps and the value scales that place a quantity on them. A map and its legend
// share one ColourScale, so the legend's ticks sit exactly where the map's colours are.

#include <string>
#include <vector>

namespace assets {

struct Rgb {
    float r = 0, g = 0, b = 0;  // sRGB, 0..1
};

// Piecewise-linear in sRGB between evenly spaced stops; position 0..1 (clamped).
class ColourRamp {
public:
    explicit ColourRamp(std::vector<Rgb> stops) : stops_(std::move(stops)) {}
    Rgb at(double position) const;

    // Sequential, lightness rising monotonically (viridis, ending in pale cream).
    static ColourRamp elevation();
    // Diverging: deep blue (negative) through near-white (zero) to deep red (positive).
    static ColourRamp diverging();

private:
    std::vector<Rgb> stops_;
};

Rgb rgbFromHex(unsigned hex);

// Monotonic piecewise-linear map from a value to a ramp position, given by knots
// (value, position) with increasing values; values outside the knots clamp.
class ValueScale {
public:
    struct Knot {
        double value;
        double position;
    };
    explicit ValueScale(std::vector<Knot> knots) : knots_(std::move(knots)) {}
    double position(double value) const;
    double minValue() const { return knots_.front().value; }
    double maxValue() const { return knots_.back().value; }

private:
    std::vector<Knot> knots_;
};

struct ColourScale {
    ColourRamp ramp;
    ValueScale scale;
    std::string unit;             // e.g. "km", "mGal", "nT"
    double tickDivisor = 1.0;     // tick value = quantity / tickDivisor (m → km: 1000)
    std::vector<double> ticks;    // candidate tick values, in the quantity's unit
    Rgb at(double value) const { return ramp.at(scale.position(value)); }
};

}  // namespace assets
