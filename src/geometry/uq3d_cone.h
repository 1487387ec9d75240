#pragma once
// A truncated cone along the Y axis, centred on the origin, capped at both ends unless open.
// Side angle α = (2j)·π / ns measured from +Z toward +X: position (m sin α, y, m cos α).
// UQ3DCylinder is the cone with equal radii.

#include <memory>

#include "geometry/uq3d_cone_family.h"

class UQ3DCone : public UQ3DConeFamily {
public:
    UQ3DCone(float height, float topRadius, float bottomRadius, int ns, int nt, bool openEnded);
    static std::shared_ptr<UQ3DCone> meshWithGeometry(float height, float topRadius, float bottomRadius, int ns,
                                                      int nt, bool openEnded);
};

class UQ3DCylinder : public UQ3DCone {
public:
    UQ3DCylinder(float height, float radius, int ns, int nt, bool openEnded);
    static std::shared_ptr<UQ3DCylinder> meshWithGeometry(float height, float radius, int ns, int nt,
                                                          bool openEnded);
};
