#include "map_scales.h"

namespace assets {

namespace {

// Symmetric about zero: linear to ±inner over the middle half of the ramp, then linear to
// ±outer, so the common small values get most of the colours and the extremes still differ.
ValueScale symmetric(double inner, double outer) {
    return ValueScale({{-outer, 0.0}, {-inner, 0.25}, {0.0, 0.5}, {inner, 0.75}, {outer, 1.0}});
}

}  // namespace

ColourScale elevationScale() {
    // Most of Mars lies between -5 and +5 km; the Tharsis volcanoes reach 21 km. The knots
    // spend the ramp on the plains and highlands and compress the volcano flanks.
    return {ColourRamp::elevation(),
            ValueScale({{-8200, 0.0}, {-5000, 0.12}, {-3000, 0.28}, {-1000, 0.46}, {1000, 0.62},
                        {3000, 0.76}, {6000, 0.87}, {12000, 0.95}, {21300, 1.0}}),
            "km", 1000.0, {-8, -6, -4, -2, 0, 2, 4, 8, 20}};
}

ColourScale freeAirScale() {
    // 98 % of the surface lies within -310..+500 mGal; the Tharsis shields reach +3600.
    return {ColourRamp::diverging(), symmetric(300, 3000), "mGal", 1.0,
            {-3000, -1000, -300, 0, 300, 1000, 3000}};
}

ColourScale bouguerScale() {
    // -620..+1020 mGal: Hellas, Isidis, Utopia and the shields high, the highlands low.
    return {ColourRamp::diverging(), symmetric(300, 1000), "mGal", 1.0,
            {-1000, -600, -300, 0, 300, 600, 1000}};
}

ColourScale crustalFieldScale() {
    // At the reference radius the weakly magnetised north stays mostly within ±300 nT while
    // Terra Cimmeria and Sirenum reach ±4000 (up to ±13000 in places); the inner knot keeps
    // the weak field pale so the southern stripes stand out.
    return {ColourRamp::diverging(), symmetric(1000, 8000), "nT", 1.0,
            {-8000, -4000, -1000, 0, 1000, 4000, 8000}};
}

}  // namespace assets
