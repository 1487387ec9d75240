/*
 * Picks one gazetteer name for a set of band centres. Each regional, sized, untaken feature is
 * measured against all the points by arc distance on a sphere of Mars's mean radius. Features that
 * cover every point compete on a score weighted toward centrality; the others compete on how near
 * their rim comes. A covering winner always beats the nearest non-covering feature.
 */
#include "label_chooser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets {

bool isRegionalKind(const std::string& code) {
    static const char* const kinds[] = {"PL", "TA", "PM", "VS", "MO", "VA", "CM", "FO"};
    return std::any_of(std::begin(kinds), std::end(kinds), [&](const char* k) { return code == k; });
}

std::optional<LabelChoice> chooseLabel(const std::vector<GazetteerFeature>& features,
                                       const std::vector<GeoPoint>& points, const std::vector<std::string>& taken) {
    std::optional<LabelChoice> bestCovering, nearest;
    double nearestEdgeKm = 1e300, bestScore = -1.0;
    for (const auto& feature : features) {
        if (!isRegionalKind(feature.code) || feature.diameterKm <= 0 || points.empty()) continue;
        if (std::find(taken.begin(), taken.end(), feature.name) != taken.end()) continue;
        const double radiusKm = feature.diameterKm / 2;
        double firstDistanceKm = 0, farthestKm = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Degrees of arc times π/180 give radians, and radians times the mean radius give the
            // surface distance in km.
            const double distanceKm = angularDistanceDeg(points[i], {feature.latitudeDeg, feature.longitudeDeg}) *
                                      std::numbers::pi / 180.0 * kMarsMeanRadiusKm;
            if (i == 0) firstDistanceKm = distanceKm;
            farthestKm = std::max(farthestKm, distanceKm);
        }
        const LabelChoice choice{feature, firstDistanceKm, farthestKm <= radiusKm};
        const double centrality = farthestKm / radiusKm;
        // Example: a 400 km basin whose farthest point lies 50 km out scores √400 · 0.75² = 11.25,
        // while a 4000 km terra reaching 1900 km scores 63.2 · 0.05² ≈ 0.16.
        const double score = std::sqrt(feature.diameterKm) * (1.0 - centrality) * (1.0 - centrality);
        if (choice.covers && score > bestScore) {
            bestScore = score;
            bestCovering = choice;
        }
        // This edge distance is zero or negative when the feature covers every point, so covering
        // features take part in this race too.
        if (farthestKm - radiusKm < nearestEdgeKm) {
            nearestEdgeKm = farthestKm - radiusKm;
            nearest = choice;
        }
    }
    return bestCovering ? bestCovering : nearest;
}

}  // namespace assets
