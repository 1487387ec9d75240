#pragma once
// A shader library: one SPIR-V module whose compute entry points are the library's functions,
// looked up by name (a module linked from several GLSL compute shaders, each compiled with its
// entry point renamed to the function's name). Each function's thread-group size is the one its
// shader declares (GLSL: layout(local_size_x = …) in;).
//
// Library files are outside input: a file that is not a well-formed SPIR-V module (magic,
// length, instruction sizes) is refused before Vulkan sees it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vulkan/vulkan.h>

#include "platform/compute/compute_error.h"
#include "platform/compute/device.h"

namespace platform::compute {

using ThreadgroupSize = std::array<std::uint32_t, 3>;

struct ShaderFunction {
    std::string name;
    ThreadgroupSize threadsPerThreadgroup{1, 1, 1};
};

// The GLCompute entry points of a SPIR-V module, in module order; an error for words that are
// not a well-formed module.
Result<std::vector<ShaderFunction>> computeEntryPoints(std::span<const std::uint32_t> words);

class ShaderLibrary {
public:
    static Result<std::shared_ptr<ShaderLibrary>> fromWords(std::shared_ptr<Device> device,
                                                            std::span<const std::uint32_t> words);
    static Result<std::shared_ptr<ShaderLibrary>> fromFile(std::shared_ptr<Device> device,
                                                           const std::filesystem::path& file);

    ~ShaderLibrary();
    ShaderLibrary(const ShaderLibrary&) = delete;
    ShaderLibrary& operator=(const ShaderLibrary&) = delete;

    VkShaderModule handle() const { return module_; }
    const std::vector<ShaderFunction>& functions() const { return functions_; }
    // The function of that name; null when the library has none.
    const ShaderFunction* function(std::string_view name) const;
    const std::shared_ptr<Device>& device() const { return device_; }

private:
    ShaderLibrary() = default;

    std::shared_ptr<Device> device_;
    VkShaderModule module_ = VK_NULL_HANDLE;
    std::vector<ShaderFunction> functions_;
};

}  // namespace platform::compute
