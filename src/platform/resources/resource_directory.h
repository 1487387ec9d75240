#pragma once
// The program's resource directory: where shipped and generated assets are found by name and type.
//
// The directory is, in order of preference:
//   1. the path in the environment variable AREOLUX_RESOURCES, when set and non-empty;
//   2. "resources" next to the running executable (the build tree: build/<preset>/bin/resources);
//   3. "../share/areolux/resources" relative to the executable (an installed tree).
// Names and types usually come from the catalogue database, which is outside input: a lookup
// refuses any name or type that could leave the directory (separators, "..", absolute paths,
// control characters) and finds nothing for it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ResourceDirectory {
public:
    // The directory found by the rules above; std::nullopt when none exists.
    static std::optional<std::filesystem::path> located();

    explicit ResourceDirectory(std::filesystem::path root);

    // The process's resource directory (the located one, or an empty path when none was found,
    // in which case every lookup finds nothing). Thread-safe; computed once.
    static const ResourceDirectory& main();

    const std::filesystem::path& root() const { return root_; }

    // The file "<name>.<type>" (or "<name>" when type is empty) in the root, or else in the first
    // immediate subdirectory (in name order) that has it. std::nullopt when absent or refused.
    std::optional<std::filesystem::path> find(std::string_view name, std::string_view type) const;

    // The first of the given types under which the name exists, e.g. {"png", "jpg", "svg"}.
    std::optional<std::filesystem::path> findAny(std::string_view name,
                                                 const std::vector<std::string_view>& types) const;

    // True when the text is usable as one path component: non-empty, no '/', '\\', NUL or control
    // characters, not "." or "..", and not starting with "..".
    static bool isSafeComponent(std::string_view text);

private:
    std::filesystem::path root_;
};

}  // namespace platform
