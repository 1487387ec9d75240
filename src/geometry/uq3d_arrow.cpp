/*
 * Builds an arrow mesh as stacked rows of ns + 1 vertices that share one table of angle sines,
 * cosines and u values. The rows are then joined into triangle bands. The constructor stores every
 * size before calling constructVBOData, so the overrides below read set fields. The rows run
 * bottom centre, shaft rings, head base ring, tip.
 */
#include "geometry/uq3d_arrow.h"

#include <cmath>
#include <vector>

#include "geometry/mesh_writing.h"

using namespace uq3d_detail;

UQ3DArrow::UQ3DArrow(float height, float radius, float headHeight, float headRadius, int ns, int nt)
    : _height(height), _radius(radius), _headHeight(headHeight), _headRadius(headRadius), _ns(ns), _nt(nt) {
    constructVBOData();
}

std::shared_ptr<UQ3DArrow> UQ3DArrow::meshWithGeometry(float height, float radius, float headHeight,
                                                       float headRadius, int ns, int nt) {
    return std::make_shared<UQ3DArrow>(height, radius, headHeight, headRadius, ns, nt);
}

std::optional<std::string> UQ3DArrow::parameterProblem() const {
    // The vertex count is formed in 64 bits; for example ns = 16, nt = 4 gives 8 × 17 = 136
    // vertices.
    return countProblem({{"ns", _ns}, {"nt", _nt}}, (std::int64_t{_nt} + 4) * (std::int64_t{_ns} + 1));
}

// Eight floats per vertex: position, normal, u and v.
std::uint32_t UQ3DArrow::estimatedVertexSize() const { return static_cast<std::uint32_t>(8 * (_nt + 4) * (_ns + 1)); }

// There are nt + 3 bands of ns quads with six indices each, giving 6·nt·ns + 18·ns.
std::uint32_t UQ3DArrow::estimatedIndicesSize() const { return static_cast<std::uint32_t>((6 * _nt + 18) * _ns); }

void UQ3DArrow::fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) {
    const float bigH = _height, r = _radius, h = _headHeight, bigR = _headRadius;
    const float shaft = bigH - h;
    const float d = bigH + bigR;

    std::vector<float> sines, cosines, us;
    for (int j = 0; j <= _ns; ++j) {
        const float alpha = fullTurnAngle(j, _ns);
        sines.push_back(std::sin(alpha));
        cosines.push_back(std::cos(alpha));
        us.push_back(ratio(j, _ns));
    }
    auto centreRow = [&](scene::Vector3 position, scene::Vector3 normal, float v) {
        for (int j = 0; j <= _ns; ++j) appendVertex(vertices, position, normal, us[j], v);
    };
    auto ring = [&](float radius, float y, float v) {
        for (int j = 0; j <= _ns; ++j)
            appendVertex(vertices, {radius * sines[j], y, radius * cosines[j]}, {sines[j], 0, cosines[j]}, us[j], v);
    };

    centreRow({0, -bigH / 2, 0}, {0, -1, 0}, 1);
    for (int i = 0; i <= _nt; ++i) {
        // Shaft rings rise from y = −H/2 to H/2 − h in nt equal steps.
        const float along = shaft * i / _nt;
        // v runs down the outline of length d = H + R; for example H = 2, R = 0.3, r = 0.1 gives a
        // first ring of v = 1 − 0.1/2.3 ≈ 0.957.
        ring(r, along - bigH / 2, 1 - (r + along) / d);
    }
    // The head's base ring sits at the shaft top's height, so the band between them is the flat
    // ring under the head.
    ring(bigR, bigH / 2 - h, 0);
    centreRow({0, bigH / 2, 0}, {0, 1, 0}, 1 - (shaft + bigR / d));

    // nt + 4 rows give nt + 3 bands, matching estimatedIndicesSize.
    appendRowBands(indices, _nt + 4, _ns);
}
