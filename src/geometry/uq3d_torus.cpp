/*
 * Builds a torus mesh around the Y axis. A vertex row is written for each step around the ring and
 * a column for each step around the tube. The indices then join neighbouring rows into two
 * triangles per cell.
 */
#include "geometry/uq3d_torus.h"

#include <cmath>

#include "geometry/mesh_writing.h"

using namespace uq3d_detail;

UQ3DTorus::UQ3DTorus(float radius, float tubeRadius, int ns, int nt)
    : _radius(radius), _tubeRadius(tubeRadius), _ns(ns), _nt(nt) {
    constructVBOData();
}

std::shared_ptr<UQ3DTorus> UQ3DTorus::meshWithGeometry(float radius, float tubeRadius, int ns, int nt) {
    return std::make_shared<UQ3DTorus>(radius, tubeRadius, ns, nt);
}

std::optional<std::string> UQ3DTorus::parameterProblem() const {
    return countProblem({{"ns", _ns}, {"nt", _nt}}, (std::int64_t{_ns} + 1) * (std::int64_t{_nt} + 1));
}

std::uint32_t UQ3DTorus::estimatedVertexSize() const { return static_cast<std::uint32_t>(8 * (_nt + 1) * (_ns + 1)); }

std::uint32_t UQ3DTorus::estimatedIndicesSize() const { return static_cast<std::uint32_t>(6 * _nt * _ns); }

void UQ3DTorus::fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) {
    const float bigR = _radius, r = _tubeRadius;
    // i runs to ns inclusive, so u = ratio(i, ns) reaches 1 on the closing row.
    for (int i = 0; i <= _ns; ++i) {
        const float u = fullTurnAngle(i, _ns);
        const float sinU = std::sin(u), cosU = std::cos(u);
        for (int j = 0; j <= _nt; ++j) {
            const float v = fullTurnAngle(j, _nt);
            const float sinV = std::sin(v), cosV = std::cos(v);
            // s is the distance from the Y axis. Where sinV = 0 and cosV = 1, the vertex sits at
            // the bottom of the tube at distance R.
            const float s = bigR + r * sinV;
            // The normal is the position minus the tube centre (R sinU, 0, R cosU), divided by r.
            appendVertex(vertices, {s * sinU, -r * cosV, s * cosU}, {sinU * sinV, -cosV, cosU * sinV}, ratio(i, _ns),
                         oneMinusRatio(j, _nt));
        }
    }
    for (int i = 0; i < _ns; ++i) {
        for (int j = 0; j < _nt; ++j) {
            // Vertex (i, j) sits at i(nt + 1) + j. The triangles (b, e, b+1) and (e, e+1, b+1)
            // wind the opposite way to the terrain's.
            const int b = i * (_nt + 1) + j;
            const int e = b + _nt + 1;
            for (int index : {b, e, b + 1, e, e + 1, b + 1}) indices.add(static_cast<std::uint16_t>(index));
        }
    }
}
