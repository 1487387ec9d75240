#pragma once
// The physical fields of the map layers, as spherical-harmonic coefficients ready for
// synthesize(): each returns the field's own coefficients scaled so that the synthesised
// grid is the quantity in the unit named.

#include "source_data.h"

namespace assets {

// Radial free-air gravity at the model's reference radius, degrees 2..maxDegree without the
// C20 (flattening) term, in mGal: g_r = GM/R² Σ (l + 1) C_lm P̄_lm ...
ShCoefficients freeAirGravityMGal(const GravityModel& model, int maxDegree);

// Radial attraction at the reference radius of the topography condensed to a mass sheet
// (first order): 4πGρ (l + 1)/(2l + 1) h_lm, degrees 2..maxDegree without (2, 0), in mGal.
// topographyM are the fully normalised coefficients of the topography in metres.
ShCoefficients bouguerCorrectionMGal(const ShCoefficients& topographyM, double densityKgM3,
                                     int maxDegree);

// a - b, term by term (same degree).
ShCoefficients difference(const ShCoefficients& a, const ShCoefficients& b);

// Radial magnetic field B_r at radius radiusKm, in nT (fully normalised result).
ShCoefficients radialMagneticFieldNT(const MagneticModel& model, double radiusKm);

constexpr double kGravitationalConstant = 6.67430e-11;  // m³ kg⁻¹ s⁻²
constexpr double kMGalPerMPerS2 = 1e5;

}  // namespace assets
