#pragma once
// SurfaceReadout: what the surface holds at a point, from the surface grids (surface_grids.h):
// elevation, free-air and Bouguer gravity anomalies and the radial crustal field, each sampled
// bilinearly between the four nearest cell centres. Longitudes wrap (359.9°E blends with
// 0.1°E); latitudes beyond the outermost cell centres take the outermost row (no blend across a
// pole). Widget-free and thread-safe (read-only after construction).

#include <optional>
#include <string>

#include "globe/surface_grids.h"

namespace globe {

struct SurfaceReading {
    double latitudeDeg = 0;       // planetocentric, + north, −90 … 90
    double eastLongitudeDeg = 0;  // 0 ≤ λ < 360
    double elevationM = 0;        // above the MOLA areoid
    double freeAirMGal = 0;       // radial free-air gravity anomaly
    double bouguerMGal = 0;       // free-air minus the topography's mass-sheet attraction
    double radialFieldNT = 0;     // radial crustal magnetic field B_r
};

class SurfaceReadout {
public:
    explicit SurfaceReadout(SurfaceGrids grids);

    // The reading at a planetocentric latitude and east longitude (degrees, any value: the
    // longitude is reduced to 0 … 360, the latitude clamped to ±90). None for a value that is
    // not finite.
    std::optional<SurfaceReading> sample(double latitudeDeg, double eastLongitudeDeg) const;

    const SurfaceGrids& grids() const { return grids_; }

private:
    SurfaceGrids grids_;
};

// The status-line text of a reading: "18.65° N, 226.20° E · Elevation 21134 m · Free-air
// 2961.4 mGal · Bouguer 652.0 mGal · Radial field 12.3 nT" (minus signs as U+2212).
std::string readoutText(const SurfaceReading& reading);
// The same position part alone, for a point with no grids: "18.65° N, 226.20° E".
std::string positionText(double latitudeDeg, double eastLongitudeDeg);

}  // namespace globe
