#pragma once
// A prim's local transform from its transform operations (xformOp:translate, rotateXYZ, orient,
// scale, transform, … in the order xformOpOrder lists them), as a matrix in the scene's
// row-vector convention (p' = p · M), which is also the memory order of USD's matrices.

#include "platform/usd/usd_stage.h"
#include "platform/scene/math_types.h"

namespace usd {

struct LocalTransform {
    scene::Matrix4 matrix;
    // The prim ignores its ancestors' transforms ("!resetXformStack!").
    bool resetsParent = false;
};

// Throws ReadError when an operation the order lists is missing or malformed.
LocalTransform localTransform(const Prim& prim);

}  // namespace usd
