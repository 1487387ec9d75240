/*
 * Loads SPIR-V into a shader module and lists its compute entry points by walking the instruction
 * stream. fromFile reads the file and checks its size, fromWords parses the words with
 * computeEntryPoints before creating the module, and function looks an entry up by name. Each
 * entry point's local size comes from a LocalSize execution mode that names its id.
 */
#include "platform/compute/shader_library.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace platform::compute {
namespace {

constexpr std::uint32_t kSpirvMagic = 0x07230203;
constexpr std::uint32_t kOpEntryPoint = 15;
constexpr std::uint32_t kOpExecutionMode = 16;
constexpr std::uint32_t kExecutionModeLocalSize = 17;
constexpr std::uint32_t kExecutionModelGLCompute = 5;
constexpr std::size_t kHeaderWords = 5;
// Far beyond any library of ours; a guard against reading absurd files whole.
constexpr std::uintmax_t kMaximumLibraryBytes = 64u << 20;

ComputeError malformed(std::string detail) { return ComputeError::other("read a SPIR-V module", std::move(detail)); }

}  // namespace

Result<std::vector<ShaderFunction>> computeEntryPoints(std::span<const std::uint32_t> words) {
    // Needs at least the five header words, with the SPIR-V magic number in the first.
    if (words.size() < kHeaderWords || words[0] != kSpirvMagic) return malformed("not a SPIR-V module");
    std::vector<ShaderFunction> functions;
    std::vector<std::uint32_t> ids;  // the function id of each entry
    for (std::size_t at = kHeaderWords; at < words.size();) {
        // Each instruction's first word holds its word count in the upper 16 bits and its opcode
        // in the lower 16.
        const std::uint32_t count = words[at] >> 16, opcode = words[at] & 0xffff;
        // A count of zero would never advance, and a count past the end would read beyond the
        // span. Since at is less than the size, the subtraction cannot wrap.
        if (count == 0 || count > words.size() - at) return malformed("an instruction runs past the end");
        // The OpEntryPoint words are the leading word, the execution model, the function id, then
        // the name; entry points of other models are skipped.
        if (opcode == kOpEntryPoint && count >= 4 && words[at + 1] == kExecutionModelGLCompute) {
            // The name is a nul-terminated UTF-8 literal packed into the words after the id.
            const char* bytes = reinterpret_cast<const char*>(&words[at + 3]);
            // Example: a count of 5 leaves two words, 8 bytes, for the name and its nul, so names
            // of up to 7 bytes fit.
            const std::size_t room = (count - 3) * sizeof(std::uint32_t);
            const std::size_t length = strnlen(bytes, room);
            if (length == room) return malformed("an entry point name is not terminated");
            functions.push_back({std::string(bytes, length)});
            ids.push_back(words[at + 2]);
        }
        // OpExecutionMode LocalSize carries the entry id, the mode and the x, y and z sizes, six
        // words in all. It is matched only against compute entry points seen before it.
        if (opcode == kOpExecutionMode && count >= 6 && words[at + 2] == kExecutionModeLocalSize) {
            for (std::size_t i = 0; i < ids.size(); ++i) {
                if (ids[i] == words[at + 1]) functions[i].threadsPerThreadgroup = {words[at + 3], words[at + 4], words[at + 5]};
            }
        }
        at += count;
    }
    return functions;
}

Result<std::shared_ptr<ShaderLibrary>> ShaderLibrary::fromWords(std::shared_ptr<Device> device,
                                                                std::span<const std::uint32_t> words) {
    Result<std::vector<ShaderFunction>> functions = computeEntryPoints(words);
    if (!functions) return functions.error();
    std::shared_ptr<ShaderLibrary> library(new ShaderLibrary());
    library->device_ = std::move(device);
    library->functions_ = std::move(*functions);
    const VkShaderModuleCreateInfo info{.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO,
                                        .codeSize = words.size_bytes(),
                                        .pCode = words.data()};
    if (Status made = check(vkCreateShaderModule(library->device_->handle(), &info, nullptr, &library->module_),
                            "vkCreateShaderModule");
        !made) {
        library->module_ = VK_NULL_HANDLE;
        return made.error();
    }
    return library;
}

Result<std::shared_ptr<ShaderLibrary>> ShaderLibrary::fromFile(std::shared_ptr<Device> device,
                                                               const std::filesystem::path& file) {
    const std::string operation = "load the shader library " + file.string();
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return ComputeError::other(operation, error.message());
    // A module is a whole number of 32-bit words, so a 10-byte file is refused, as is anything
    // over 64 MiB.
    if (size == 0 || size % sizeof(std::uint32_t) != 0 || size > kMaximumLibraryBytes) {
        return ComputeError::other(operation, "not a SPIR-V module (" + std::to_string(size) + " bytes)");
    }
    std::vector<std::uint32_t> words(size / sizeof(std::uint32_t));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(words.data()), static_cast<std::streamsize>(size))) {
        return ComputeError::other(operation, "cannot read the file");
    }
    Result<std::shared_ptr<ShaderLibrary>> library = fromWords(std::move(device), words);
    // Keeps the result and detail from the parse or from Vulkan, but names the file in the
    // operation.
    if (!library) return ComputeError{operation, library.error().result, library.error().detail};
    return library;
}

ShaderLibrary::~ShaderLibrary() {
    if (module_ != VK_NULL_HANDLE) vkDestroyShaderModule(device_->handle(), module_, nullptr);
}

// Linear search that returns the first entry with the name; the pointer stays valid while the
// library lives.
const ShaderFunction* ShaderLibrary::function(std::string_view name) const {
    const auto found = std::find_if(functions_.begin(), functions_.end(),
                                    [&](const ShaderFunction& f) { return f.name == name; });
    return found == functions_.end() ? nullptr : &*found;
}

}  // namespace platform::compute
