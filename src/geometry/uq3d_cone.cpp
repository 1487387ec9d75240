/*
 * UQ3DCone and UQ3DCylinder are thin constructors over UQ3DConeFamily with the cone shape. A
 * cylinder passes its one radius as both top and bottom radius, so both classes build the same
 * mesh rule.
 */
#include "geometry/uq3d_cone.h"

UQ3DCone::UQ3DCone(float height, float topRadius, float bottomRadius, int ns, int nt, bool openEnded)
    : UQ3DConeFamily(Shape::cone, height, topRadius, bottomRadius, ns, nt, openEnded) {}

// Each factory returns shared ownership of a newly constructed mesh.
std::shared_ptr<UQ3DCone> UQ3DCone::meshWithGeometry(float height, float topRadius, float bottomRadius, int ns,
                                                     int nt, bool openEnded) {
    return std::make_shared<UQ3DCone>(height, topRadius, bottomRadius, ns, nt, openEnded);
}

UQ3DCylinder::UQ3DCylinder(float height, float radius, int ns, int nt, bool openEnded)
    : UQ3DCone(height, radius, radius, ns, nt, openEnded) {}

std::shared_ptr<UQ3DCylinder> UQ3DCylinder::meshWithGeometry(float height, float radius, int ns, int nt,
                                                             bool openEnded) {
    return std::make_shared<UQ3DCylinder>(height, radius, ns, nt, openEnded);
}
