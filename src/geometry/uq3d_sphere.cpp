/*
 * Builds a sphere mesh by giving the shared latitude–longitude filler a rule for each vertex. The
 * constructor builds the vertex data at once.
 */
#include "geometry/uq3d_sphere.h"

#include "geometry/mesh_writing.h"

using namespace uq3d_detail;

UQ3DSphere::UQ3DSphere(float radius, int longs, int lats) : UQ3DLatLongPrimitive(longs, lats, 4), _radius(radius) {
    constructVBOData();
}

std::shared_ptr<UQ3DSphere> UQ3DSphere::meshWithGeometry(float radius, int longs, int lats) {
    return std::make_shared<UQ3DSphere>(radius, longs, lats);
}

void UQ3DSphere::fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) {
    // The normal is the unit direction, and the position is that direction scaled by the radius.
    // The normal therefore equals position / radius.
    fillSphereRule(_longs, _lats, vertices, indices, [this](const SphereAngles& a, scene::Vector3& p, scene::Vector3& n) {
        n = a.direction();
        p = scaled(n, _radius);
    });
}
