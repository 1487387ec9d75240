#include "platform/foundation/whole_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string reason(int error) { return std::strerror(error); }

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// Every byte, past short writes and interrupted calls.
std::optional<std::string> writeAll(int descriptor, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return reason(errno);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

// The rename is durable once the folder's entry is on the disk too; folders that cannot be
// synced (some network file systems) are left as they are.
void syncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

std::optional<std::string> writeWholeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    return writeWholeFile(file, [bytes](int descriptor) { return writeAll(descriptor, bytes); });
}

std::optional<std::string> writeWholeFile(const std::filesystem::path& file, const DescriptorWriter& write) {
    const std::string name = file.string();
    if (file.empty() || !file.has_filename()) return "There is no file name to write to in \"" + name + "\".";
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return name + " is a folder.";

    // A fresh name beside the target; O_EXCL refuses any name that exists, a planted link too.
    std::string temporary;
    int descriptor = -1;
    for (unsigned attempt = 0;; ++attempt) {
        temporary = name + ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0) break;
        if (errno != EEXIST || attempt == 100) return "Cannot write " + name + ": " + reason(errno) + ".";
    }

    std::optional<std::string> failure = write(descriptor);
    if (!failure && ::fsync(descriptor) != 0) failure = reason(errno);
    if (::close(descriptor) != 0 && !failure) failure = reason(errno);
    if (!failure && ::rename(temporary.c_str(), name.c_str()) != 0) failure = reason(errno);
    if (failure) {
        ::unlink(temporary.c_str());
        std::string sentence = "Cannot write " + name + ": " + *failure;
        if (sentence.back() != '.') sentence += '.';
        return sentence;
    }
    syncFolder(folderOf(file));
    return std::nullopt;
}

}  // namespace platform
