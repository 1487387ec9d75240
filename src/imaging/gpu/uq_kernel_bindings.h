#pragma once
// Where the kit's kernels find their resources: a kernel's texture i, buffer i and sampler i
// sit at these binding numbers of descriptor set 0 (shaders/uq_kernel_bindings.glsl holds the
// same numbers for the GLSL side).

#include <cstdint>

namespace imaging {

constexpr std::uint32_t textureBinding(std::uint32_t index) { return index; }
constexpr std::uint32_t bufferBinding(std::uint32_t index) { return 8 + index; }
constexpr std::uint32_t samplerBinding(std::uint32_t index) { return 16 + index; }

}  // namespace imaging
