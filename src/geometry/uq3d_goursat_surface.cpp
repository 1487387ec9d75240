/*
 * Builds a Goursat surface by finding, for each grid direction, the radius at which the quartic
 * meets that ray and placing the vertex there, scaled per axis. rootAlong is shared.
 * parameterProblem runs it over every row and column before anything is written, and
 * fillVertexData runs it again for each vertex through fillSphereRule.
 */
#include "geometry/uq3d_goursat_surface.h"

#include <cmath>

#include "geometry/mesh_writing.h"

using namespace uq3d_detail;

UQ3DGoursatSurface::UQ3DGoursatSurface(float a, float b, float c, float width, float height, float depth, int longs,
                                       int lats)
    : UQ3DLatLongPrimitive(longs, lats, 1), _a(a), _b(b), _c(c), _width(width), _height(height), _depth(depth) {
    // Called only once the members are set, because the build it starts reads them through the
    // overrides.
    constructVBOData();
}

std::shared_ptr<UQ3DGoursatSurface> UQ3DGoursatSurface::meshWithGeometry(float a, float b, float c, float width,
                                                                         float height, float depth, int longs,
                                                                         int lats) {
    return std::make_shared<UQ3DGoursatSurface>(a, b, c, width, height, depth, longs, lats);
}

UQ3DGoursatSurface::Root UQ3DGoursatSurface::rootAlong(float sinTheta, float cosTheta, float phi) const {
    // S = sin⁴θ (cos 4φ + 3) / 4 + cos⁴θ: the fourth powers of the direction's components summed.
    const float sin4 = sinTheta * sinTheta * sinTheta * sinTheta;
    const float cos4 = cosTheta * cosTheta * cosTheta * cosTheta;
    // Example: at a pole S = 1; on the equator at φ = 0, S = 1 · 4 / 4 = 1; at φ = π/4, cos π = −1
    // gives S = 2 / 4 = 0.5.
    const float around = std::cos(4.0f * phi) + 3.0f;
    const double s = static_cast<double>(sin4) * around / 4.0 + cos4;
    // A = S + a, summed in double and then rounded to float.
    const float a = static_cast<float>(s + _a);
    const float discriminant = _b * _b - 4 * a * _c;
    // A negative discriminant makes this NaN and A = 0 divides by zero; both come back in the
    // result for parameterProblem to refuse.
    const double radiusSquared = static_cast<double>(std::sqrt(discriminant) - _b) * 0.25 / a;
    return {discriminant, radiusSquared};
}

std::optional<std::string> UQ3DGoursatSurface::parameterProblem() const {
    if (auto problem = UQ3DLatLongPrimitive::parameterProblem()) return problem;
    for (int i = 0; i <= _lats; ++i) {
        const float theta = halfTurnAngle(i, _lats);
        for (int j = 0; j <= _longs; ++j) {
            const Root root = rootAlong(std::sin(theta), std::cos(theta), fullTurnAngle(j, _longs));
            if (root.discriminant < 0)
                return "the discriminant b^2 - 4(S + a)c is negative in some direction (row " + std::to_string(i) +
                       ", column " + std::to_string(j) + ")";
            // Written as !(x >= 0) so that a NaN radius, for which every comparison is false, is
            // refused too.
            if (!(root.radiusSquared >= 0) || !std::isfinite(root.radiusSquared))
                return "the surface has no real radius in some direction (row " + std::to_string(i) + ", column " +
                       std::to_string(j) + ")";
        }
    }
    return std::nullopt;
}

void UQ3DGoursatSurface::fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) {
    fillSphereRule(_longs, _lats, vertices, indices, [&](const SphereAngles& s, scene::Vector3& p, scene::Vector3& n) {
        // parameterProblem has already refused negative and non-finite squared radii, so the
        // square root is real here.
        const float r = static_cast<float>(std::sqrt(rootAlong(s.sinTheta, s.cosTheta, s.phi).radiusSquared));
        const float dx = s.sinTheta * s.cosPhi, dy = s.cosTheta, dz = s.sinTheta * s.sinPhi;
        p = {_width * r * s.sinTheta * s.cosPhi, _height * r * s.cosTheta, _depth * r * s.sinTheta * s.sinPhi};
        // The unit ray direction, not scaled by width, height or depth.
        n = {dx, dy, dz};
    });
}
