#pragma once
// Choosing the place name of each label band from the gazetteer.

#include <optional>
#include <string>
#include <vector>

#include "asset-kit/gazetteer.h"
#include "asset-kit/orthographic.h"

namespace assets {

constexpr double kMarsMeanRadiusKm = 3389.5;

// Planitia, terra, planum, vastitas, mons/montes, vallis/valles, chasma, fossae: the kinds
// that name regions large enough for a band.
bool isRegionalKind(const std::string& code);

struct LabelChoice {
    GazetteerFeature feature;
    double distanceKm = 0;  // band centre to the feature's centre
    bool covers = false;    // the centre lies within the feature's extent (diameter / 2)
};

// For a point: among regional features whose extent covers it, the largest, weighted toward
// those whose centre is nearest: score = √diameter · (1 − distance / radius)², so a vast
// terra merely reaching the point with its rim loses to a basin centred on it; when none
// covers it, the one whose edge is nearest. An image placed on several bands gets one name
// for all its points: it must cover every point, scores its worst point and is as near as
// its farthest point. Names in `taken` are skipped so no two images repeat a name. None when
// no regional feature with a size exists. distanceKm is that of the first point.
std::optional<LabelChoice> chooseLabel(const std::vector<GazetteerFeature>& features,
                                       const std::vector<GeoPoint>& points, const std::vector<std::string>& taken);

}  // namespace assets
