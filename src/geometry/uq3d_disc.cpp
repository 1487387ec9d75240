/*
 * Only forwards to UQ3DConeFamily with Shape::disc, which stores the parameters and builds the
 * mesh; the factory wraps it in std::shared_ptr.
 */
#include "geometry/uq3d_disc.h"

UQ3DDisc::UQ3DDisc(float height, float topRadius, float bottomRadius, int ns, int nt, bool openEnded)
    : UQ3DConeFamily(Shape::disc, height, topRadius, bottomRadius, ns, nt, openEnded) {}

std::shared_ptr<UQ3DDisc> UQ3DDisc::meshWithGeometry(float height, float topRadius, float bottomRadius, int ns,
                                                     int nt, bool openEnded) {
    return std::make_shared<UQ3DDisc>(height, topRadius, bottomRadius, ns, nt, openEnded);
}
