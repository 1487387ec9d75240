#pragma once
// Where each file's data starts inside a zip archive. libzip reads and checks the archive but does
// not tell this, and a USDZ package must start every file's data on a 64-byte boundary; so the
// central directory and the local headers are walked here for the offsets alone.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace usd {

struct ZipEntryLayout {
    std::string name;            // as stored (raw bytes)
    std::uint64_t dataOffset = 0;  // from the start of the archive
};

// In central-directory order (libzip's index order). Throws ReadError when the directory or a
// local header lies outside the bytes, or the archive uses ZIP64 records or spans disks.
std::vector<ZipEntryLayout> zipEntryLayout(std::span<const std::uint8_t> archive);

}  // namespace usd
