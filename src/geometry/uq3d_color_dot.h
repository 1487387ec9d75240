#pragma once
// A sphere (exactly UQ3DSphere's mesh) that also carries a colour as hue, lightness and
// saturation. The colour does not affect the mesh; it starts at 0, 0, 0.

#include <memory>

#include "geometry/uq3d_lat_long_primitive.h"

class UQ3DColorDot : public UQ3DLatLongPrimitive {
public:
    UQ3DColorDot(float radius, int longs, int lats);
    static std::shared_ptr<UQ3DColorDot> meshWithGeometry(float radius, int longs, int lats);

    void hlsPosition(float hue, float lightness, float saturation);

    float radius() const { return _radius; }
    float hue() const { return _hue; }
    float lightness() const { return _lightness; }
    float saturation() const { return _saturation; }

    void fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) override;

protected:
    const char* primitiveName() const override { return "UQ3DColorDot"; }

private:
    float _radius;
    float _hue = 0, _lightness = 0, _saturation = 0;
};
