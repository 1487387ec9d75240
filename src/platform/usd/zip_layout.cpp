/*
 * Finds where each entry's data starts in a zip archive by reading the raw records itself.
 * zipEntryLayout first scans back from the end for the end-of-central-directory record and rejects
 * ZIP64 markers and multi-disk archives. It then walks every central directory header and follows
 * each one's local header offset. Bytes reads little-endian values at absolute offsets and throws
 * ReadError on any read past the end, so a bad offset anywhere stops the walk.
 */
#include "platform/usd/zip_layout.h"

#include "platform/usd/read_error.h"

namespace usd {
namespace {

constexpr std::uint32_t kEndOfCentralDirectory = 0x06054b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;

class Bytes {
public:
    explicit Bytes(std::span<const std::uint8_t> b) : b_(b) {}
    // Written as n <= size - at so that at + n cannot wrap: at offset 10 in 12 bytes, n = 4 fails
    // because only 2 bytes remain.
    bool has(std::uint64_t at, std::uint64_t n) const { return at <= b_.size() && n <= b_.size() - at; }
    std::uint16_t u16(std::uint64_t at) const {
        require(at, 2);
        return std::uint16_t(b_[at] | b_[at + 1] << 8);
    }
    std::uint32_t u32(std::uint64_t at) const {
        require(at, 4);
        return std::uint32_t(b_[at]) | std::uint32_t(b_[at + 1]) << 8 | std::uint32_t(b_[at + 2]) << 16 |
               std::uint32_t(b_[at + 3]) << 24;
    }
    std::string text(std::uint64_t at, std::uint64_t n) const {
        require(at, n);
        return std::string(reinterpret_cast<const char*>(b_.data() + at), n);
    }
    std::size_t size() const { return b_.size(); }

private:
    void require(std::uint64_t at, std::uint64_t n) const {
        if (!has(at, n)) throw ReadError("the package is truncated: its zip directory points past its end");
    }
    std::span<const std::uint8_t> b_;
};

}  // namespace

std::vector<ZipEntryLayout> zipEntryLayout(std::span<const std::uint8_t> archive) {
    const Bytes b(archive);
    if (b.size() < 22) throw ReadError("the package is truncated: it has no zip directory");
    // The end record sits within the last 64 KB (its comment is at most 65535 bytes).
    std::uint64_t end = b.size() - 22;
    // The search starts 22 bytes from the end, the size of an end record without a comment, and
    // goes back at most 65535 bytes more; a 100-byte file is scanned from 78 down to 0.
    const std::uint64_t lowest = b.size() > 22 + 65535 ? b.size() - 22 - 65535 : 0;
    // A signature counts only if its comment length, at offset 20, reaches exactly the end of the
    // file, so the same four bytes inside data or a comment are passed over.
    while (!(b.u32(end) == kEndOfCentralDirectory && end + 22 + b.u16(end + 20) == b.size())) {
        if (end == lowest) throw ReadError("the package is truncated: it has no zip directory");
        --end;
    }
    // End record fields: the disk numbers are at 4 and 6, the entry counts at 8 and 10, the
    // directory size at 12 and its offset at 16.
    const std::uint16_t disk = b.u16(end + 4), directoryDisk = b.u16(end + 6);
    const std::uint16_t entriesHere = b.u16(end + 8), entries = b.u16(end + 10);
    const std::uint32_t directorySize = b.u32(end + 12), directoryOffset = b.u32(end + 16);
    // All-ones values mean that the real number is kept in a ZIP64 record.
    if (entries == 0xffff || directorySize == 0xffffffff || directoryOffset == 0xffffffff)
        throw ReadError("the package uses ZIP64 records, which USDZ packages do not");
    if (disk != 0 || directoryDisk != 0 || entriesHere != entries) throw ReadError("the package spans several zip disks");
    if (std::uint64_t(directoryOffset) + directorySize > end)
        throw ReadError("the package is damaged: its zip directory overlaps its end record");

    std::vector<ZipEntryLayout> layout;
    layout.reserve(entries);
    std::uint64_t at = directoryOffset;
    for (unsigned i = 0; i < entries; ++i) {
        if (b.u32(at) != kCentralHeader) throw ReadError("the package is damaged: its zip directory is broken");
        // Central header: the name, extra and comment lengths are at 28, 30 and 32, the local
        // header offset at 42, and the name starts at 46.
        const std::uint16_t nameLength = b.u16(at + 28), extraLength = b.u16(at + 30), commentLength = b.u16(at + 32);
        const std::uint32_t localOffset = b.u32(at + 42);
        if (localOffset == 0xffffffff) throw ReadError("the package uses ZIP64 records, which USDZ packages do not");
        ZipEntryLayout entry;
        entry.name = b.text(at + 46, nameLength);
        if (b.u32(localOffset) != kLocalHeader) throw ReadError("the package is damaged: a file's local header is missing");
        // The local header is read because its extra field can differ in length from the central
        // one; the data follows its 30 fixed bytes, its name and its extra field.
        entry.dataOffset = std::uint64_t(localOffset) + 30 + b.u16(localOffset + 26) + b.u16(localOffset + 28);
        layout.push_back(std::move(entry));
        at += 46ull + nameLength + extraLength + commentLength;
    }
    return layout;
}

}  // namespace usd
