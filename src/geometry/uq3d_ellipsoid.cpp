/*
 * Builds the ellipsoid through fillSphereRule, which supplies the grid angles. The lambda turns
 * each set of angles into a position scaled per axis and a normal taken unchanged from the grid
 * direction.
 */
#include "geometry/uq3d_ellipsoid.h"

#include "geometry/mesh_writing.h"

using namespace uq3d_detail;

UQ3DEllipsoid::UQ3DEllipsoid(float radiusX, float radiusY, float radiusZ, int longs, int lats)
    : UQ3DLatLongPrimitive(longs, lats, 4), _radiusX(radiusX), _radiusY(radiusY), _radiusZ(radiusZ) {
    constructVBOData();
}

std::shared_ptr<UQ3DEllipsoid> UQ3DEllipsoid::meshWithGeometry(float radiusX, float radiusY, float radiusZ, int longs,
                                                               int lats) {
    return std::make_shared<UQ3DEllipsoid>(radiusX, radiusY, radiusZ, longs, lats);
}

void UQ3DEllipsoid::fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) {
    fillSphereRule(_longs, _lats, vertices, indices, [this](const SphereAngles& a, scene::Vector3& p, scene::Vector3& n) {
        n = a.direction();
        // Radii (2, 1, 1) at θ = π/2 and φ = 0 put the point at (2, 0, 0).
        p = {_radiusX * a.cosPhi * a.sinTheta, _radiusY * a.cosTheta, _radiusZ * a.sinPhi * a.sinTheta};
    });
}
