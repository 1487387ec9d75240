#pragma once
// A 36° slice of the cone around the Y axis, from α = 2.83 rad (u = 0) to 2.83 + 0.2π (u = 1),
// centred near −Z: the carrier of the curved place-name labels. Closed slices are fanned shut
// from the axis points at both ends. UQ3DCylinderSegment is the slice with equal radii.

#include <memory>

#include "geometry/uq3d_cone_family.h"

class UQ3DConeSegment : public UQ3DConeFamily {
public:
    UQ3DConeSegment(float height, float topRadius, float bottomRadius, int ns, int nt, bool openEnded);
    static std::shared_ptr<UQ3DConeSegment> meshWithGeometry(float height, float topRadius, float bottomRadius,
                                                             int ns, int nt, bool openEnded);
};

class UQ3DCylinderSegment : public UQ3DConeSegment {
public:
    UQ3DCylinderSegment(float height, float radius, int ns, int nt, bool openEnded);
    static std::shared_ptr<UQ3DCylinderSegment> meshWithGeometry(float height, float radius, int ns, int nt,
                                                                 bool openEnded);
};
