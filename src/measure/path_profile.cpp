/*
 * Samples the surface readout along a path's geodesic segments. walksAlong checks the points and
 * builds one GeodesicWalk for each segment. profileAlongPath steps along each walk, records where
 * each segment ends, and then has summarize compute every layer's figures. evenlySpacedSamples
 * instead places a fixed number of samples by distance over the whole path. Both take a single
 * sample at the lone point when the path has no segment.
 */
#include "measure/path_profile.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace measure {

namespace {

ProfileSample sampleAt(const globe::SurfaceReadout& readout, const SurfacePoint& point, double distanceKm) {
    ProfileSample sample;
    sample.distanceKm = distanceKm;
    sample.latitude = point.latitude;
    sample.eastLongitude = point.eastLongitude;
    // Walked points are finite and within range, so the readout always answers.
    const globe::SurfaceReading reading = *readout.sample(point.latitude, point.eastLongitude);
    sample.values = {reading.elevationM, reading.freeAirMGal, reading.bouguerMGal, reading.radialFieldNT};
    return sample;
}

// The walks of the path's segments, in order.
std::vector<GeodesicWalk> walksAlong(std::span<const SurfacePoint> points, bool closed) {
    for (const SurfacePoint& p : points) {
        if (!isValidPoint(p)) throw std::invalid_argument("a path point is not a position on Mars");
    }
    std::vector<GeodesicWalk> walks;
    const std::size_t count = points.size();
    // The segment count is 0 for fewer than two points. A closed path of three or more gets n
    // segments, the last one back to the first through the modulo; otherwise there are n−1. So
    // four closed points give 4 and a closed pair gives 1.
    const std::size_t segments = count < 2 ? 0 : closed && count >= 3 ? count : count - 1;
    walks.reserve(segments);
    for (std::size_t i = 0; i < segments; ++i) walks.emplace_back(points[i], points[(i + 1) % count]);
    return walks;
}

void summarize(PathProfile& profile) {
    const std::vector<ProfileSample>& s = profile.samples;
    for (std::size_t layer = 0; layer < PROFILE_LAYER_COUNT; ++layer) {
        LayerSummary summary;
        // The figures start from the first sample, so at least one sample is needed, and
        // profileAlongPath always adds one.
        summary.minimum = summary.maximum = s.front().values[layer];
        double weighted = 0;
        for (std::size_t i = 1; i < s.size(); ++i) {
            const double before = s[i - 1].values[layer], now = s[i].values[layer];
            summary.minimum = std::min(summary.minimum, now);
            summary.maximum = std::max(summary.maximum, now);
            // Equal neighbouring values add to neither ascent nor descent.
            if (now > before) summary.ascent += now - before;
            else summary.descent += before - now;
            // Trapezoid rule: each gap adds its average value times its length. Values 0 and 10
            // over 2 km add 10, and dividing by totalKm 2 gives a mean of 5.
            weighted += (before + now) / 2 * (s[i].distanceKm - s[i - 1].distanceKm);
        }
        // A path of no length gives no weight, so the first value is its mean.
        summary.mean = profile.totalKm > 0 ? weighted / profile.totalKm : s.front().values[layer];
        // A mean of equal values stays within them despite rounding.
        summary.mean = std::clamp(summary.mean, summary.minimum, summary.maximum);
        profile.summaries[layer] = summary;
    }
}

}  // namespace

double gridStepKm(const globe::SurfaceGrids& grids) {
    // Pole to pole along the minor axis, π·b/1000 km, is divided over the grid's rows and then
    // halved; 720 rows give about 7.4 km. The max guards against a grid with no rows.
    return std::numbers::pi * MARS_SEMI_MINOR_AXIS_M / 1000 / std::max(grids.height(), 1) / 2;
}

PathProfile profileAlongPath(std::span<const SurfacePoint> points, bool closed, const globe::SurfaceReadout& readout,
                             double stepKm) {
    if (stepKm == 0) stepKm = gridStepKm(readout.grids());
    // The negated comparison also rejects NaN.
    if (!(stepKm > 0) || !std::isfinite(stepKm)) throw std::invalid_argument("the sample step must be positive");
    const std::vector<GeodesicWalk> walks = walksAlong(points, closed);
    PathProfile profile;
    if (points.empty()) return profile;
    double sampledKm = 0;
    for (const GeodesicWalk& walk : walks) sampledKm += walk.lengthKm();
    // The size is checked before any sampling, so an oversized request throws before any sample is
    // taken.
    if (sampledKm / stepKm > double(MAX_PROFILE_SAMPLES))
        throw std::invalid_argument("the path's profile would take more than half a million samples");
    // With a lone point the longitude is brought into 0 … 360, matching the walked points.
    profile.samples.push_back(sampleAt(readout, walks.empty() ? SurfacePoint{points[0].latitude,
                                                                            longitude0To360(points[0].eastLongitude)}
                                                              : walks.front().at(0),
                                       0));
    double start = 0;
    for (const GeodesicWalk& walk : walks) {
        const double length = walk.lengthKm();
        const auto steps = static_cast<std::size_t>(std::ceil(length / stepKm));
        for (std::size_t j = 1; j <= steps; ++j) {
            // The last step uses the length itself, so rounding in length·j/steps cannot stop
            // short of the corner.
            const double along = j == steps ? length : length * double(j) / double(steps);
            profile.samples.push_back(sampleAt(readout, walk.at(along), start + along));
        }
        start += length;
        // The boundary sample's distance is overwritten so that it equals the matching
        // segmentEndsKm entry exactly. A segment of no length adds no sample, and the previous
        // sample keeps its distance.
        if (steps > 0) profile.samples.back().distanceKm = start;  // the boundary exactly where it is listed
        profile.segmentEndsKm.push_back(start);
    }
    profile.totalKm = start;
    summarize(profile);
    return profile;
}

std::vector<ProfileSample> evenlySpacedSamples(std::span<const SurfacePoint> points, bool closed,
                                               const globe::SurfaceReadout& readout, std::size_t count) {
    const std::vector<GeodesicWalk> walks = walksAlong(points, closed);
    std::vector<ProfileSample> samples;
    // This is checked after walksAlong, so an invalid point throws first.
    if (count > MAX_PROFILE_SAMPLES) throw std::invalid_argument("more than half a million samples asked for");
    if (points.empty() || count == 0) return samples;
    if (walks.empty()) {
        samples.push_back(sampleAt(readout, {points[0].latitude, longitude0To360(points[0].eastLongitude)}, 0));
        return samples;
    }
    std::vector<double> ends;
    double total = 0;
    for (const GeodesicWalk& walk : walks) ends.push_back(total += walk.lengthKm());
    samples.reserve(count);
    std::size_t segment = 0;
    for (std::size_t k = 0; k < count; ++k) {
        // Example: count 5 over 100 km gives 0, 25, 50, 75 and exactly 100.
        const double distance = count == 1 ? 0 : k + 1 == count ? total : total * double(k) / double(count - 1);
        while (segment + 1 < walks.size() && distance > ends[segment]) ++segment;
        const double segmentStart = segment == 0 ? 0 : ends[segment - 1];
        // The max keeps a slight negative from rounding out of the walk, and the last sample sits
        // at the final walk's end.
        const double along = k + 1 == count ? walks[segment].lengthKm() : std::max(0.0, distance - segmentStart);
        samples.push_back(sampleAt(readout, walks[segment].at(along), distance));
    }
    return samples;
}

}  // namespace measure
