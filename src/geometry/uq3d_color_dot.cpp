/*
 * Builds a sphere through fillSphereRule, and hlsPosition only overwrites the three stored colour
 * values.
 */
#include "geometry/uq3d_color_dot.h"

#include "geometry/mesh_writing.h"

using namespace uq3d_detail;

UQ3DColorDot::UQ3DColorDot(float radius, int longs, int lats) : UQ3DLatLongPrimitive(longs, lats, 4), _radius(radius) {
    constructVBOData();
}

std::shared_ptr<UQ3DColorDot> UQ3DColorDot::meshWithGeometry(float radius, int longs, int lats) {
    return std::make_shared<UQ3DColorDot>(radius, longs, lats);
}

void UQ3DColorDot::hlsPosition(float hue, float lightness, float saturation) {
    _hue = hue;
    _lightness = lightness;
    _saturation = saturation;
}

void UQ3DColorDot::fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) {
    // Each normal is the grid point's unit direction and the position is that direction times
    // _radius, so θ = 0 lands at (0, _radius, 0).
    fillSphereRule(_longs, _lats, vertices, indices, [this](const SphereAngles& a, scene::Vector3& p, scene::Vector3& n) {
        n = a.direction();
        p = scaled(n, _radius);
    });
}
