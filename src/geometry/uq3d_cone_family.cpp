/*
 * Generates side rows, and unless open-ended two cap centre rows, for cones, segments and discs,
 * from one table of side angles. The shape picks the reported name, whether the angles span a full
 * turn or a shorter arc, and whether the axis is Y or Z. There are nt + 1 side rows plus two
 * centre rows when capped, each of ns + 1 vertices, joined by appendRowBands.
 */
#include "geometry/uq3d_cone_family.h"

#include <cmath>
#include <vector>

#include "geometry/mesh_writing.h"

using namespace uq3d_detail;

UQ3DConeFamily::UQ3DConeFamily(Shape shape, float height, float topRadius, float bottomRadius, int ns, int nt,
                               bool openEnded)
    : _height(height), _topRadius(topRadius), _bottomRadius(bottomRadius), _ns(ns), _nt(nt),
      _openEnded(openEnded), _shape(shape) {
    constructVBOData();
}

// Any shape other than disc or segment reports as a cone.
const char* UQ3DConeFamily::primitiveName() const {
    switch (_shape) {
    case Shape::disc: return "UQ3DDisc";
    case Shape::segment: return "UQ3DConeSegment";
    default: return "UQ3DCone";
    }
}

std::optional<std::string> UQ3DConeFamily::parameterProblem() const {
    // For example ns = 8, nt = 2 when capped gives 5 rows × 9 = 45 vertices.
    const std::int64_t rows = std::int64_t{_nt} + (_openEnded ? 1 : 3);
    return countProblem({{"ns", _ns}, {"nt", _nt}}, rows * (std::int64_t{_ns} + 1));
}

std::uint32_t UQ3DConeFamily::estimatedVertexSize() const {
    return static_cast<std::uint32_t>(8 * (_nt + (_openEnded ? 1 : 3)) * (_ns + 1));
}

std::uint32_t UQ3DConeFamily::estimatedIndicesSize() const {
    // When capped, the nt + 2 bands hold ns quads of six indices each: (6nt + 12)·ns.
    return static_cast<std::uint32_t>(_openEnded ? 8 * _nt * _ns : (6 * _nt + 12) * _ns);
}

float UQ3DConeFamily::sideAngle(int j) const {
    if (_shape != Shape::segment) return fullTurnAngle(j, _ns);
    // A fifth of the full turn, from 2.83 rad (the float constants 0.1 and 2.83, widened).
    return static_cast<float>(static_cast<double>(2 * j) * pi / _ns * 0.10000000149011612 + 2.8299999237060547);
}

void UQ3DConeFamily::fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) {
    const float h = _height, rt = _topRadius, rb = _bottomRadius;
    // g is the radius lost from bottom to top and e the slant length, so the side normal (s·h/e,
    // g/e, c·h/e) is a unit vector perpendicular to the slant; a cylinder has g = 0 and e = h,
    // which makes the normal horizontal.
    const float g = rb - rt;
    const float e = std::sqrt(h * h + g * g);
    const float f = _openEnded ? 0.0f : rb;
    // v runs down the outline of length d, starting f = rb up from the bottom centre; for example
    // rb = 1, h = 2, rt = 1 gives v = 0.75 at the bottom ring and 0.25 at the top ring.
    const float d = _openEnded ? h : rb + h + rt;
    const bool alongZ = _shape == Shape::disc;

    std::vector<float> sines, cosines, us;
    for (int j = 0; j <= _ns; ++j) {
        const float alpha = sideAngle(j);
        sines.push_back(std::sin(alpha));
        cosines.push_back(std::cos(alpha));
        us.push_back(ratio(j, _ns));
    }

    auto centreRow = [&](bool top) {
        const float offset = top ? h / 2 : -(h / 2);
        const float unit = top ? 1.0f : -1.0f;
        // Discs put the axis on Z with the angle measured from +X toward +Y.
        const scene::Vector3 position = alongZ ? scene::Vector3{0, 0, offset} : scene::Vector3{0, offset, 0};
        const scene::Vector3 normal = alongZ ? scene::Vector3{0, 0, unit} : scene::Vector3{0, unit, 0};
        for (int j = 0; j <= _ns; ++j) appendVertex(vertices, position, normal, us[j], top ? 0.0f : 1.0f);
    };

    // The bottom centre row comes first and the top one last, so the row order matches the band
    // indices.
    if (!_openEnded) centreRow(false);
    for (int i = 0; i <= _nt; ++i) {
        // The radius steps linearly from rb at i = 0 to rt at i = nt, while y steps from −h/2 to
        // h/2.
        const float m = rb - (rb - rt) * i / _nt;
        const float y = h * i / _nt - h / 2;
        const float v = 1.0f - (f + h * i / _nt) / d;
        for (int j = 0; j <= _ns; ++j) {
            const float s = sines[j], c = cosines[j];
            if (alongZ)
                appendVertex(vertices, {m * c, m * s, y}, {c * h / e, s * h / e, g / e}, us[j], v);
            else
                appendVertex(vertices, {m * s, y, m * c}, {s * h / e, g / e, c * h / e}, us[j], v);
        }
    }
    if (!_openEnded) centreRow(true);

    // Each cap is the band between its centre row and the nearest side ring.
    appendRowBands(indices, _nt + (_openEnded ? 1 : 3), _ns);
}
