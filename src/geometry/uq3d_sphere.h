#pragma once
// A latitude–longitude sphere around the origin: the planet.
//
// Rows run from the +Y pole (texture v = 0) to the −Y pole (v = 1); each row holds longs + 1
// vertices from +X (u = 1) turning toward +Z (u = 0.75). (lats + 1)(longs + 1) vertices and
// 6 · lats · longs indices; longs and lats at least 1.

#include <memory>

#include "geometry/uq3d_primitive.h"

class UQ3DSphere : public UQ3DPrimitive {
public:
    UQ3DSphere(float radius, int longs, int lats);
    static std::shared_ptr<UQ3DSphere> meshWithGeometry(float radius, int longs, int lats);

    float radius() const { return _radius; }
    int longs() const { return _longs; }
    int lats() const { return _lats; }

    void fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) override;
    std::uint32_t estimatedVertexSize() const override;
    std::uint32_t estimatedIndicesSize() const override;

protected:
    const char* primitiveName() const override { return "UQ3DSphere"; }
    std::optional<std::string> parameterProblem() const override;

private:
    float _radius;
    int _longs, _lats;
};
