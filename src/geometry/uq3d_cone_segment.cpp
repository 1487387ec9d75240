/*
 * Constructors and shared-pointer factories for the slice meshes. Each one only forwards to
 * UQ3DConeFamily with Shape::segment, whose constructor stores the parameters and builds the mesh,
 * so all of the slice geometry comes from the shared row-by-row build.
 */
#include "geometry/uq3d_cone_segment.h"

UQ3DConeSegment::UQ3DConeSegment(float height, float topRadius, float bottomRadius, int ns, int nt,
                                 bool openEnded)
    : UQ3DConeFamily(Shape::segment, height, topRadius, bottomRadius, ns, nt, openEnded) {}

std::shared_ptr<UQ3DConeSegment> UQ3DConeSegment::meshWithGeometry(float height, float topRadius,
                                                                   float bottomRadius, int ns, int nt,
                                                                   bool openEnded) {
    return std::make_shared<UQ3DConeSegment>(height, topRadius, bottomRadius, ns, nt, openEnded);
}

// A cylinder slice is the cone slice with the one radius passed as both the top and the bottom
// radius.
UQ3DCylinderSegment::UQ3DCylinderSegment(float height, float radius, int ns, int nt, bool openEnded)
    : UQ3DConeSegment(height, radius, radius, ns, nt, openEnded) {}

std::shared_ptr<UQ3DCylinderSegment> UQ3DCylinderSegment::meshWithGeometry(float height, float radius, int ns,
                                                                           int nt, bool openEnded) {
    return std::make_shared<UQ3DCylinderSegment>(height, radius, ns, nt, openEnded);
}
