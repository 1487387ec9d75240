#pragma once
// A latitude–longitude ellipsoid with radii along X, Y and Z, built like UQ3DSphere. Its normals
// are the unit-sphere directions of the grid, not the ellipsoid's surface normals.

#include <memory>

#include "geometry/uq3d_lat_long_primitive.h"

class UQ3DEllipsoid : public UQ3DLatLongPrimitive {
public:
    UQ3DEllipsoid(float radiusX, float radiusY, float radiusZ, int longs, int lats);
    static std::shared_ptr<UQ3DEllipsoid> meshWithGeometry(float radiusX, float radiusY, float radiusZ, int longs,
                                                           int lats);

    float radiusX() const { return _radiusX; }
    float radiusY() const { return _radiusY; }
    float radiusZ() const { return _radiusZ; }

    void fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) override;

protected:
    const char* primitiveName() const override { return "UQ3DEllipsoid"; }

private:
    float _radiusX, _radiusY, _radiusZ;
};
