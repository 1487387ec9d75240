#pragma once
// A box centred on the origin, each face a plane subdivided nx × ny, the six faces written one
// after another (+Z, −Z, +X, −X, +Y, −Y): 6 (nx + 1)(ny + 1) vertices, 36 nx ny indices.

#include <memory>

#include "geometry/uq3d_primitive.h"

class UQ3DCube : public UQ3DPrimitive {
public:
    UQ3DCube(float width, float height, float depth, int nx, int ny);
    static std::shared_ptr<UQ3DCube> meshWithGeometry(float width, float height, float depth, int nx, int ny);

    float width() const { return _width; }
    float height() const { return _height; }
    float depth() const { return _depth; }

    // Writes one face: a width × height plane of (nx + 1)(ny + 1) vertices, column by column
    // (ny + 1 per column), moved by the translation and facing along the normal, whose non-zero
    // component picks the plane (z, then y, then x). Clockwise flips the winding. Returns the
    // next free vertex number, start + (nx + 1)(ny + 1).
    int buildPlaneStartingAtIndice(int start, float width, float height, float translateX, float translateY,
                                   float translateZ, float normalX, float normalY, float normalZ, bool clockwise,
                                   UQ3DFloatArray& vertexData, UQ3DUShortArray& indices) const;

    void fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) override;
    std::uint32_t estimatedVertexSize() const override;
    std::uint32_t estimatedIndicesSize() const override;

protected:
    const char* primitiveName() const override { return "UQ3DCube"; }
    std::optional<std::string> parameterProblem() const override;

private:
    float _width, _height, _depth;
    int _nx, _ny;
};
