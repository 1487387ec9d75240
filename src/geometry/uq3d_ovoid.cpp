/*
 * Builds an egg mesh on the latitude–longitude grid. Each row sits at height y = b cos θ, and its
 * ring radius comes from solving the egg curve for x at that height. parameterProblem walks every
 * row with the same ringQuotient, so a zero, negative or non-finite quotient is refused before any
 * vertex is written.
 */
#include "geometry/uq3d_ovoid.h"

#include <cmath>

#include "geometry/mesh_writing.h"

using namespace uq3d_detail;

UQ3DOvoid::UQ3DOvoid(float a, float b, float k, int longs, int lats)
    : UQ3DLatLongPrimitive(longs, lats, 1), _a(a), _b(b), _k(k) {
    constructVBOData();
}

std::shared_ptr<UQ3DOvoid> UQ3DOvoid::meshWithGeometry(float a, float b, float k, int longs, int lats) {
    return std::make_shared<UQ3DOvoid>(a, b, k, longs, lats);
}

float UQ3DOvoid::ringQuotient(float y) const {
    const float t = y * _k;
    // Example: k = 0.5 and y = 1 give t = 0.5 and q = 0.5 / 1.5 ≈ 0.333; q reaches 0 at t = 1 and
    // is negative beyond it.
    return static_cast<float>((1.0 - t) / (1.0 + t));
}

std::optional<std::string> UQ3DOvoid::parameterProblem() const {
    if (auto problem = UQ3DLatLongPrimitive::parameterProblem()) return problem;
    for (int i = 0; i <= _lats; ++i) {
        const float y = _b * std::cos(halfTurnAngle(i, _lats));
        const float q = ringQuotient(y);
        if (!(q > 0) || !std::isfinite(_a * _a / q))
            return "k * b * cos(theta) reaches +-1 or beyond (row " + std::to_string(i) +
                   "), where the egg curve has no ring";
    }
    return std::nullopt;
}

void UQ3DOvoid::fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) {
    const float aSquared = _a * _a, bSquared = _b * _b;
    fillSphereRule(_longs, _lats, vertices, indices, [&](const SphereAngles& s, scene::Vector3& p, scene::Vector3& n) {
        const float y = _b * s.cosTheta;
        const float q = ringQuotient(y);
        const float heightShare = 1.0f - y * y / bSquared;
        // ρ² = a² (1 − y²/b²) / q, which is 0 at the poles y = ±b; with k = 0, q = 1 and ρ = a sin
        // θ, the ellipsoid.
        const float rho = static_cast<float>(std::sqrt(static_cast<double>(heightShare) * (aSquared / q)));
        p = {rho * s.cosPhi, y, rho * s.sinPhi};
        n = s.direction();
    });
}
