/*
 * Finds the resource directory and looks files up in it. located picks the root, and main keeps
 * that root for the process. find checks the name and the type each as a single safe path
 * component, then tries the root and after it the immediate subfolders in sorted order. findAny
 * calls find once per type, in the order given.
 */
#include "resource_directory.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {
namespace {

std::optional<fs::path> executableDirectory() {
    std::error_code ec;
    // /proc/self/exe is a Linux link to the running program; where it cannot be read, only the
    // environment variable can locate resources.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return exe.parent_path();
}

bool isDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

std::optional<fs::path> ResourceDirectory::located() {
    if (const char* env = std::getenv("AREOLUX_RESOURCES"); env && *env) {
        fs::path p(env);
        if (isDirectory(p)) return p;
        // When the variable is set but names no folder, there is no directory at all: the
        // executable's neighbours are not tried.
        return std::nullopt;
    }
    if (auto dir = executableDirectory()) {
        for (const fs::path& candidate : {*dir / "resources", *dir / ".." / "share" / "areolux" / "resources"}) {
            // lexically_normal folds the "..": for an executable in /usr/bin,
            // /usr/bin/../share/areolux/resources becomes /usr/share/areolux/resources.
            if (isDirectory(candidate)) return candidate.lexically_normal();
        }
    }
    return std::nullopt;
}

ResourceDirectory::ResourceDirectory(fs::path root) : root_(std::move(root)) {}

const ResourceDirectory& ResourceDirectory::main() {
    // A function-local static is initialised once, even with concurrent first calls; when no
    // directory is found the root is empty, and find then refuses every lookup.
    static const ResourceDirectory instance(located().value_or(fs::path()));
    return instance;
}

bool ResourceDirectory::isSafeComponent(std::string_view text) {
    // Any leading "..", as in "..hidden", is refused along with ".." itself.
    if (text.empty() || text == "." || text.starts_with("..")) return false;
    return std::none_of(text.begin(), text.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || u < 0x20 || u == 0x7f;
    });
}

std::optional<fs::path> ResourceDirectory::find(std::string_view name, std::string_view type) const {
    if (root_.empty() || !isSafeComponent(name)) return std::nullopt;
    if (!type.empty() && !isSafeComponent(type)) return std::nullopt;
    std::string file(name);
    if (!type.empty()) {
        file += '.';
        file += type;
    }
    // A file directly in the root wins over any subfolder copy.
    if (fs::path direct = root_ / file; isRegularFile(direct)) return direct;

    std::vector<fs::path> subdirectories;
    std::error_code ec;
    // An error opening or reading the root ends the scan; subfolders collected before it are still
    // searched.
    for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec)) subdirectories.push_back(it->path());
    }
    // Sorting makes the chosen subfolder independent of the order in which the file system lists
    // entries.
    std::sort(subdirectories.begin(), subdirectories.end());
    for (const fs::path& dir : subdirectories) {
        if (fs::path candidate = dir / file; isRegularFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<fs::path> ResourceDirectory::findAny(std::string_view name,
                                                   const std::vector<std::string_view>& types) const {
    // Types are tried in the caller's order, and the first one found wins even if a later type
    // also exists.
    for (std::string_view type : types) {
        if (auto found = find(name, type)) return found;
    }
    return std::nullopt;
}

}  // namespace platform
