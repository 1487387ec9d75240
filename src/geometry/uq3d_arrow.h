#pragma once
// An arrow up the Y axis from −H/2 to +H/2: a shaft of radius r and length H − h under a cone
// head of base radius R and height h, closed at the bottom and under the head. Rows of ns + 1
// vertices: the bottom centre, nt + 1 shaft rows, the head's base ring and the tip;
// (nt + 4)(ns + 1) vertices, 6 (nt + 3) ns indices.

#include <memory>

#include "geometry/uq3d_primitive.h"

class UQ3DArrow : public UQ3DPrimitive {
public:
    UQ3DArrow(float height, float radius, float headHeight, float headRadius, int ns, int nt);
    static std::shared_ptr<UQ3DArrow> meshWithGeometry(float height, float radius, float headHeight,
                                                       float headRadius, int ns, int nt);

    float height() const { return _height; }
    float radius() const { return _radius; }
    float headHeight() const { return _headHeight; }
    float headRadius() const { return _headRadius; }

    void fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) override;
    std::uint32_t estimatedVertexSize() const override;
    std::uint32_t estimatedIndicesSize() const override;

protected:
    const char* primitiveName() const override { return "UQ3DArrow"; }
    std::optional<std::string> parameterProblem() const override;

private:
    float _height, _radius, _headHeight, _headRadius;
    int _ns, _nt;
};
