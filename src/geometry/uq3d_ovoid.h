#pragma once
// An egg: the curve x² (1 − k y) / (a² (1 + k y)) + y² / b² = 1 turned about the Y axis, built on
// the sphere's latitude–longitude grid (y = b cos θ). k = 0 gives the ellipsoid (a, b, a); a
// non-zero k makes one end fuller than the other. Normals are the unit-sphere directions.
//
// The curve needs |k · y| < 1 on every row (at |k · b| = 1 a pole is singular); other values
// give an empty mesh and an ERROR line.

#include <memory>

#include "geometry/uq3d_lat_long_primitive.h"

class UQ3DOvoid : public UQ3DLatLongPrimitive {
public:
    UQ3DOvoid(float a, float b, float k, int longs, int lats);
    static std::shared_ptr<UQ3DOvoid> meshWithGeometry(float a, float b, float k, int longs, int lats);

    float a() const { return _a; }
    float b() const { return _b; }
    float k() const { return _k; }

    void fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) override;

protected:
    const char* primitiveName() const override { return "UQ3DOvoid"; }
    std::optional<std::string> parameterProblem() const override;

private:
    // The egg's ring at height y: q = (1 − t) / (1 + t) with t = y k, in double rounded to float.
    float ringQuotient(float y) const;

    float _a, _b, _k;
};
