#pragma once
// A latitude–longitude sphere around the origin: the planet.
//
// Rows run from the +Y pole (texture v = 0) to the −Y pole (v = 1); each row holds longs + 1
// vertices from +X (u = 1) turning toward +Z (u = 0.75). (lats + 1)(longs + 1) vertices and
// 6 · lats · longs indices; longs and lats at least 1.

#include <memory>

#include "geometry/uq3d_lat_long_primitive.h"

class UQ3DSphere : public UQ3DLatLongPrimitive {
public:
    UQ3DSphere(float radius, int longs, int lats);
    static std::shared_ptr<UQ3DSphere> meshWithGeometry(float radius, int longs, int lats);

    float radius() const { return _radius; }

    void fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) override;

protected:
    const char* primitiveName() const override { return "UQ3DSphere"; }

private:
    float _radius;
};
