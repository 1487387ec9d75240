/*
 * Converts source model coefficients into coefficients of a map quantity. Each set is truncated to
 * the requested degree and then multiplied per degree by a physical factor. Synthesising the
 * result then gives the field directly in mGal or nT.
 */
#include "mars_fields.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets {

namespace {

// If maxDegree exceeds what the input holds, the input's own degree is kept.
ShCoefficients truncated(const ShCoefficients& in, int maxDegree) {
    ShCoefficients out(std::min(in.maxDegree(), maxDegree));
    for (int l = 0; l <= out.maxDegree(); ++l)
        for (int m = 0; m <= l; ++m) {
            out.c(l, m) = in.c(l, m);
            out.s(l, m) = in.s(l, m);
        }
    return out;
}

}  // namespace

ShCoefficients freeAirGravityMGal(const GravityModel& model, int maxDegree) {
    const double surfaceGravity = model.gmM3PerS2 / (model.referenceRadiusM * model.referenceRadiusM);
    auto out = scaledByDegree(truncated(model.coefficients, maxDegree), [&](int l) {
        // GM/R² is in m/s² and kMGalPerMPerS2 turns it into mGal. The factor 0 for l < 2 removes
        // degrees 0 and 1.
        return l < 2 ? 0.0 : surfaceGravity * (l + 1) * kMGalPerMPerS2;
    });
    if (out.maxDegree() >= 2) out.c(2, 0) = 0.0;
    return out;
}

ShCoefficients bouguerCorrectionMGal(const ShCoefficients& topographyM, double densityKgM3,
                                     int maxDegree) {
    // sheet is 4πGρ. For ρ = 2900 it is about 2.43e-6 s⁻². At l = 2 the factor 3/5 and the mGal
    // conversion give about 0.146 mGal per metre of h.
    const double sheet = 4.0 * std::numbers::pi * kGravitationalConstant * densityKgM3;
    auto out = scaledByDegree(truncated(topographyM, maxDegree), [&](int l) {
        return l < 2 ? 0.0 : sheet * (l + 1.0) / (2.0 * l + 1.0) * kMGalPerMPerS2;
    });
    if (out.maxDegree() >= 2) out.c(2, 0) = 0.0;
    return out;
}

ShCoefficients difference(const ShCoefficients& a, const ShCoefficients& b) {
    // Only degrees present in both inputs are kept.
    ShCoefficients out(std::min(a.maxDegree(), b.maxDegree()));
    for (int l = 0; l <= out.maxDegree(); ++l)
        for (int m = 0; m <= l; ++m) {
            out.c(l, m) = a.c(l, m) - b.c(l, m);
            out.s(l, m) = a.s(l, m) - b.s(l, m);
        }
    return out;
}

ShCoefficients radialMagneticFieldNT(const MagneticModel& model, double radiusKm) {
    // V = a Σ (a/r)^(l+1) Σ (g cos + h sin) P_lm, B = -∇V, so B_r = Σ (l+1)(a/r)^(l+2) ...
    const double ratio = model.referenceRadiusKm / radiusKm;
    return fromSchmidt(scaledByDegree(model.coefficients, [&](int l) {
        return (l + 1) * std::pow(ratio, l + 2);
    }));
}

}  // namespace assets
