#pragma once
// A private directory for targets whose input has to be a file, made once per process under the
// temporary directory (TMPDIR; ./run fuzz points it at memory) and removed when the process ends.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

inline const std::filesystem::path& scratchDirectory() {
    static const std::filesystem::path directory = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "areolux-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchDirectory(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return directory;
}

// Replaces the file `name` in the scratch directory with `bytes`; returns its path.
inline std::filesystem::path writeScratchFile(std::string_view name, std::string_view bytes) {
    const std::filesystem::path path = scratchDirectory() / name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}
