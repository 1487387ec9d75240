#pragma once
// 4×4 matrix product and inverse on the scene's Matrix4 (internal to the geometry kit).

#include <optional>

#include "platform/scene/math_types.h"

namespace uq3d_detail {

// The renderer's product "a, then b": element 4i + j = Σ_k a[4i + k] · b[4k + j].
scene::Matrix4 product(const scene::Matrix4& a, const scene::Matrix4& b);
// The inverse, or nothing when the matrix is singular (or holds non-finite values).
std::optional<scene::Matrix4> inverted(const scene::Matrix4& m);

}  // namespace uq3d_detail
