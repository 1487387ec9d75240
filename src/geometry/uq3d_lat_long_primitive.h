#pragma once
// What the sphere-like primitives share: a latitude–longitude grid of lats + 1 rows of
// longs + 1 vertices (the sphere rule), 6 · lats · longs indices, and its parameter check.
// Subclasses store their own parameters and then call constructVBOData().

#include "geometry/uq3d_primitive.h"

class UQ3DLatLongPrimitive : public UQ3DPrimitive {
public:
    int longs() const { return _longs; }
    int lats() const { return _lats; }

    // 8 (lats + extraHintRows)(longs + 1) floats; 6 · lats · longs indices.
    std::uint32_t estimatedVertexSize() const override;
    std::uint32_t estimatedIndicesSize() const override;

protected:
    UQ3DLatLongPrimitive(int longs, int lats, int extraHintRows)
        : _longs(longs), _lats(lats), _extraHintRows(extraHintRows) {}

    // longs and lats at least 1, at most 65,536 vertices.
    std::optional<std::string> parameterProblem() const override;

    int _longs, _lats;

private:
    int _extraHintRows;
};
