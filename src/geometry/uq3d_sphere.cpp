#include "geometry/uq3d_sphere.h"

#include "geometry/mesh_writing.h"

using namespace uq3d_detail;

UQ3DSphere::UQ3DSphere(float radius, int longs, int lats) : _radius(radius), _longs(longs), _lats(lats) {
    constructVBOData();
}

std::shared_ptr<UQ3DSphere> UQ3DSphere::meshWithGeometry(float radius, int longs, int lats) {
    return std::make_shared<UQ3DSphere>(radius, longs, lats);
}

std::optional<std::string> UQ3DSphere::parameterProblem() const {
    return countProblem({{"longs", _longs}, {"lats", _lats}}, (std::int64_t{_lats} + 1) * (std::int64_t{_longs} + 1));
}

std::uint32_t UQ3DSphere::estimatedVertexSize() const {
    return static_cast<std::uint32_t>(8 * (_lats + 4) * (_longs + 1));
}

std::uint32_t UQ3DSphere::estimatedIndicesSize() const { return static_cast<std::uint32_t>(6 * _lats * _longs); }

void UQ3DSphere::fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) {
    fillSphereRule(_longs, _lats, vertices, indices, [this](const SphereAngles& a, scene::Vector3& p, scene::Vector3& n) {
        n = a.direction();
        p = scaled(n, _radius);
    });
}
