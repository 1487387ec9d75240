#pragma once
// Files written whole or not at all. The contents go into a new file beside the target, created
// exclusively (so a link planted under that name is never followed) and written through the
// descriptor opened for it, flushed to the disk, then renamed over the target in one step. A
// reader sees either the old file or the complete new one; a failure at any step (a full disk,
// a file size limit, an unwritable folder) leaves the old file as it was and nothing else behind.
// A link at the target itself is replaced, never written through.
//
// New files get the permissions of any new file (0666 less the umask).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace platform {

// Writes `bytes` as `file`. Returns why it could not, as a sentence naming the file or its
// folder; none when the file was written.
std::optional<std::string> writeWholeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// The same for contents written by `write` into the open descriptor it is given (which it must
// not close): `write` returns why it failed, or none.
using DescriptorWriter = std::function<std::optional<std::string>(int descriptor)>;
std::optional<std::string> writeWholeFile(const std::filesystem::path& file, const DescriptorWriter& write);

}  // namespace platform
