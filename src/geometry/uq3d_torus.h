#pragma once
// A ring about the Y axis: ring radius R (centre to tube centre) and tube radius r. Rows
// i = 0 … ns go around the ring, each with nt + 1 vertices around the tube; texture
// (i / ns, 1 − j / nt). (ns + 1)(nt + 1) vertices, 6 ns nt indices.

#include <memory>

#include "geometry/uq3d_primitive.h"

class UQ3DTorus : public UQ3DPrimitive {
public:
    UQ3DTorus(float radius, float tubeRadius, int ns, int nt);
    static std::shared_ptr<UQ3DTorus> meshWithGeometry(float radius, float tubeRadius, int ns, int nt);

    float radius() const { return _radius; }
    float tubeRadius() const { return _tubeRadius; }

    void fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) override;
    std::uint32_t estimatedVertexSize() const override;
    std::uint32_t estimatedIndicesSize() const override;

protected:
    const char* primitiveName() const override { return "UQ3DTorus"; }
    std::optional<std::string> parameterProblem() const override;

private:
    float _radius, _tubeRadius;
    int _ns, _nt;
};
