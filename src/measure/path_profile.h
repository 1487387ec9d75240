#pragma once
// What the surface holds along a path: the readout's four layers (elevation, free-air and
// Bouguer gravity, radial crustal field) sampled along the geodesic segments, with the distance
// from the start, the segment boundaries and each layer's minimum, maximum, mean, ascent and
// descent. Widget-free; the profile panel and mars-measure show it.

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "globe/surface_readout.h"
#include "measure/mars_geodesic.h"

namespace measure {

// The layers in the order of globe::SurfaceLayer.
inline constexpr std::size_t PROFILE_LAYER_COUNT = 4;

struct ProfileSample {
    double distanceKm = 0;     // along the path from its start
    double latitude = 0;       // planetocentric, degrees north
    double eastLongitude = 0;  // degrees east, 0 … 360
    // The layers, indexed by globe::SurfaceLayer: elevation m, free-air mGal, Bouguer mGal,
    // radial field nT.
    std::array<double, PROFILE_LAYER_COUNT> values{};

    double value(globe::SurfaceLayer layer) const { return values[std::size_t(layer)]; }
};

// One layer's figures along the whole path.
struct LayerSummary {
    double minimum = 0;
    double maximum = 0;
    double mean = 0;     // weighted by distance (the mean of the profile as drawn)
    double ascent = 0;   // the rises between samples added up, ≥ 0
    double descent = 0;  // the falls added up, ≥ 0
};

// Half a million samples (28 MB; about 3.7 million km at the grid's step, over 170 times around
// Mars) is far beyond any screen or table; refusing more keeps a profile's memory bounded whatever
// the points or the step ask for.
inline constexpr std::size_t MAX_PROFILE_SAMPLES = 500'000;

struct PathProfile {
    // Distances rise strictly from 0 to totalKm; every point of the path is a sample.
    std::vector<ProfileSample> samples;
    // Where each segment ends, from its start: ascending, the last equal to totalKm.
    std::vector<double> segmentEndsKm;
    double totalKm = 0;
    std::array<LayerSummary, PROFILE_LAYER_COUNT> summaries{};

    const LayerSummary& summary(globe::SurfaceLayer layer) const { return summaries[std::size_t(layer)]; }
};

// The sample spacing that resolves the readout's grid: half a cell along a meridian (about
// 7.4 km for the shipped 1440 × 720 grid).
double gridStepKm(const globe::SurfaceGrids& grids);

// The profile along the path through `points` (and with `closed`, three points or more, back to
// the first), sampled at most `stepKm` apart (0: gridStepKm) with every segment's ends among the
// samples. Empty for no point. Throws std::invalid_argument for an invalid point (see
// isValidPoint), a step that is not positive and finite, or one that would take more than
// MAX_PROFILE_SAMPLES samples.
PathProfile profileAlongPath(std::span<const SurfacePoint> points, bool closed, const globe::SurfaceReadout& readout,
                             double stepKm = 0);

// `count` samples (≥ 1) evenly spaced from the start of the path to its end, for a fixed-size
// table; no summaries. Same conditions as profileAlongPath; at most MAX_PROFILE_SAMPLES samples.
std::vector<ProfileSample> evenlySpacedSamples(std::span<const SurfacePoint> points, bool closed,
                                               const globe::SurfaceReadout& readout, std::size_t count);

}  // namespace measure
