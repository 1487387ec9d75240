#pragma once
// A Goursat surface, x⁴ + y⁴ + z⁴ + a (x² + y² + z²)² + b (x² + y² + z²) + c = 0, found along the
// directions of the sphere's latitude–longitude grid and then scaled by width, height and depth.
// Normals are the unit directions.
//
// Every direction needs a real, positive radius: b² − 4 (S + a) c ≥ 0 (S the sum of the fourth
// powers of the direction) and a positive root. Other parameters give an empty mesh and an
// ERROR line.

#include <memory>

#include "geometry/uq3d_lat_long_primitive.h"

class UQ3DGoursatSurface : public UQ3DLatLongPrimitive {
public:
    UQ3DGoursatSurface(float a, float b, float c, float width, float height, float depth, int longs, int lats);
    static std::shared_ptr<UQ3DGoursatSurface> meshWithGeometry(float a, float b, float c, float width, float height,
                                                                float depth, int longs, int lats);

    float a() const { return _a; }
    float b() const { return _b; }
    float c() const { return _c; }
    float width() const { return _width; }
    float height() const { return _height; }
    float depth() const { return _depth; }

    void fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) override;

protected:
    const char* primitiveName() const override { return "UQ3DGoursatSurface"; }
    std::optional<std::string> parameterProblem() const override;

private:
    struct Root {
        float discriminant;  // b² − 4 A c
        double radiusSquared;
    };
    Root rootAlong(float sinTheta, float cosTheta, float phi) const;

    float _a, _b, _c, _width, _height, _depth;
};
