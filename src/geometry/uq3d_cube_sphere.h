#pragma once
// A box of half-size 1 turned 45° about Y, sampled on a latitude–longitude grid and scaled by the
// radius: each grid direction is carried out to the face its band belongs to (top and bottom
// quarters of the rows to the caps, the rest by quarter of the columns to the four sides).
// Normals are the flat face normals.
//
// longs and lats are first rounded up to multiples of 4 (Lo and L): (L + 1)(Lo + 1) vertices,
// 6 L Lo indices.

#include <memory>

#include "geometry/uq3d_primitive.h"
#include "platform/scene/math_types.h"

class UQ3DCubeSphere : public UQ3DPrimitive {
public:
    UQ3DCubeSphere(float radius, int longs, int lats);
    static std::shared_ptr<UQ3DCubeSphere> meshWithGeometry(float radius, int longs, int lats);

    // Where the ray from the origin along v meets the plane n · p + w = 0, plane = (n.x, n.y, n.z, w):
    // v · (−w / (n · v)).
    static scene::Vector3 intersectionOfVector(scene::Vector3 v, scene::Vector4 plane);

    float radius() const { return _radius; }
    int longs() const { return _longs; }
    int lats() const { return _lats; }

    void fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) override;
    std::uint32_t estimatedVertexSize() const override;
    std::uint32_t estimatedIndicesSize() const override;

protected:
    const char* primitiveName() const override { return "UQ3DCubeSphere"; }
    std::optional<std::string> parameterProblem() const override;

private:
    float _radius;
    int _longs, _lats;
};
