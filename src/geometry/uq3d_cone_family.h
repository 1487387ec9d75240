#pragma once
// What the cone, the disc and the cone segment share: their parameters and one row-by-row build.
//
// Rows of ns + 1 vertices: closed solids start with a row at the bottom centre, then the nt + 1
// side rows from bottom to top, and end with a row at the top centre; consecutive rows are joined
// by the row-band triangles. Closed: (nt + 3)(ns + 1) vertices and 6 (nt + 2) ns indices; open:
// (nt + 1)(ns + 1) vertices and 6 nt ns indices. ns and nt at least 1.
//
// Texture u = j / ns around the axis; v runs from 1 at the bottom to 0 at the top in proportion
// to the cap radii and the height (the slant length does not enter v).

#include <memory>

#include "geometry/uq3d_primitive.h"

class UQ3DConeFamily : public UQ3DPrimitive {
public:
    float height() const { return _height; }
    float topRadius() const { return _topRadius; }
    float bottomRadius() const { return _bottomRadius; }

    void fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) override;
    std::uint32_t estimatedVertexSize() const override;
    std::uint32_t estimatedIndicesSize() const override;

protected:
    enum class Shape {
        cone,     // axis Y, angle from +Z toward +X
        disc,     // axis Z, angle from +X toward +Y
        segment,  // axis Y, a 36° slice starting at 2.83 rad
    };

    // Stores the parameters and builds the mesh.
    UQ3DConeFamily(Shape shape, float height, float topRadius, float bottomRadius, int ns, int nt,
                   bool openEnded);

    const char* primitiveName() const override;
    std::optional<std::string> parameterProblem() const override;

    float _height, _topRadius, _bottomRadius;
    int _ns, _nt;
    bool _openEnded;

private:
    float sideAngle(int j) const;

    Shape _shape;
};
