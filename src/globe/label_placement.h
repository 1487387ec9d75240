#pragma once
// Where the 56 place-name label bands lie on the globe. Each band is a thin conical strip
// around the planet carrying a pre-rendered label image ("label0" … "label54"; "label35" is
// placed twice).

#include <array>
#include <cstddef>

namespace globe {

// The two radii the bands use: the inner one (planet radius + 0.08) and, for bands that would
// otherwise overlap a neighbour, the outer one (+ 0.09).
enum class LabelRadius { inner, outer };

struct LabelPlacement {
    const char* image;   // image resource name
    float height;        // band height, scene units
    LabelRadius radius;  // which of the two label radii
    float d;             // polar parameter: −d is the polar angle from the north pole to the band centre, degrees
    float e;             // turn about the Y axis, degrees
};

inline constexpr std::size_t labelPlacementCount = 56;

// The bands in the order they are added.
const std::array<LabelPlacement, labelPlacementCount>& labelPlacements();

}  // namespace globe
