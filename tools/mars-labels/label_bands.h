#pragma once
// The globe's 56 place-name bands: thin 36° cone segments around the planet, each placed by
// a polar parameter d and a turn e (degrees) at radius 8.08 or 8.09 scene units, carrying
// one of the images "label0" … "label54".

#include <string>
#include <vector>

#include "asset-kit/orthographic.h"

namespace assets {

struct LabelBand {
    int row = 0;            // 1-based row of the placement table
    std::string image;      // "label0" … "label54"
    double height = 0;      // band height h, scene units
    double radius = 0;      // 8.08 or 8.09
    double d = 0;           // polar parameter, degrees (−d is the angle from the north pole)
    double e = 0;           // turn about the north axis, degrees
};

const std::vector<LabelBand>& labelBands();

// The point the band's centre lies over: latitude 90 + d, east longitude e + 90.15 (mod 360).
GeoPoint bandCentre(const LabelBand& band);

// Width / height of the band's surface: 36° of arc at the band's mid radius over its slant
// height (the cone from radius r sin(p − 4°) at the top to r sin(p + 5°) at the bottom).
double bandAspect(const LabelBand& band);

}  // namespace assets
