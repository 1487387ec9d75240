#pragma once
// The cone's solid laid along the Z axis, angle α from +X toward +Y: side position
// (m cos α, m sin α, z). With a small height and equal radii it is a flat closed disc (the
// landmark dots), its bottom face toward −Z.

#include <memory>

#include "geometry/uq3d_cone_family.h"

class UQ3DDisc : public UQ3DConeFamily {
public:
    UQ3DDisc(float height, float topRadius, float bottomRadius, int ns, int nt, bool openEnded);
    static std::shared_ptr<UQ3DDisc> meshWithGeometry(float height, float topRadius, float bottomRadius, int ns,
                                                      int nt, bool openEnded);
};
