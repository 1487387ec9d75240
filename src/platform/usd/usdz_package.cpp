// readUsdzPackage: the package read with libzip, checked against the USDZ rules (files stored
// uncompressed and unencrypted, data 64-byte aligned, names inside the package, sizes within the
// limits), then its first file read as the layer and the textures its materials name.

#include <zip.h>

#include <algorithm>
#include <memory>
#include <set>
#include <unordered_map>

#include "platform/usd/read_error.h"
#include "platform/usd/usd_model_builder.h"
#include "platform/usd/usd_reader.h"
#include "platform/usd/usda_stage_reader.h"
#include "platform/usd/zip_layout.h"

namespace usd {
namespace {

// Deleter for the archive handle: zip_discard closes the archive without writing anything back,
// which suits one opened read-only.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Archive = std::unique_ptr<zip_t, ZipCloser>;

std::string quoted(const std::string& name) { return "\u201C" + name + "\u201D"; }

// Sizes from 1 MiB up are shown in whole megabytes, rounded down: 3,500,000 bytes gives "3 MB" and
// 900,000 gives "900000 bytes".
std::string byteCount(std::uint64_t bytes) {
    return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

// The package read by libzip with its consistency checks; the archive keeps pointing into `bytes`.
Archive openArchive(std::span<const std::uint8_t> bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The buffer is passed with freep 0, so libzip never frees it; `bytes` must outlive the
    // returned Archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (archive) {
        zip_error_fini(&error);
        return Archive(archive);
    }
    if (source) zip_source_free(source);
    const int code = zip_error_code_zip(&error);
    std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    // Each libzip error code becomes a message for the user; any code not listed keeps libzip's
    // own text.
    switch (code) {
        // Together with the "PK" already checked in readPackage, bytes 3 and 4 here complete the
        // local file header signature.
        case ZIP_ER_NOZIP:
            // A zip's directory is at its end: a file that starts like one but has none was cut short.
            if (bytes.size() >= 4 && bytes[2] == 3 && bytes[3] == 4)
                throw ReadError("the package is truncated: its zip directory is missing");
            throw ReadError("not a USDZ package: the file is not a zip archive");
        case ZIP_ER_INCONS: throw ReadError("the package is damaged: its zip directories disagree");
        case ZIP_ER_EOF:
        case ZIP_ER_READ:
        case ZIP_ER_SEEK: throw ReadError("the package is truncated");
        case ZIP_ER_MULTIDISK: throw ReadError("the package spans several zip disks");
        case ZIP_ER_EXISTS: throw ReadError("the package holds two files with the same name");
        default: throw ReadError("the package cannot be read as a zip archive (" + why + ")");
    }
}

// A name inside the package: relative, without "..", backslashes, drive letters or control
// characters, so that nothing the package names can point outside it.
void checkName(const std::string& name) {
    if (name.empty()) throw ReadError("the package holds a file without a name");
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) throw ReadError("the package holds a file whose name has control characters");
    // A leading slash makes the name absolute, and any ':' is refused, which also covers drive
    // letters such as "C:".
    bool leaves = name.front() == '/' || name.find('\\') != std::string::npos || name.find(':') != std::string::npos;
    // Walks the name one '/'-separated segment at a time, and also runs when start equals the size
    // so the last segment is checked: "a/../b" fails on the segment from 2 to 4, while "a/..b"
    // passes because its segment is three bytes long.
    for (std::size_t start = 0; start <= name.size() && !leaves;) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        if (name.compare(start, slash - start, "..") == 0 && slash - start == 2) leaves = true;
        start = slash + 1;
    }
    if (leaves) throw ReadError("the package holds a file named " + quoted(name) + ", which points outside the package");
}

// Reads exactly `size` bytes of entry `index`, looping because zip_fread may return fewer bytes
// than asked; a read of zero or an error before that count means the entry is short.
std::vector<std::uint8_t> readEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t size, const std::string& name) {
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, index, 0));
    if (!file) throw ReadError("the file " + quoted(name) + " in the package cannot be read");
    std::vector<std::uint8_t> bytes(size);
    zip_uint64_t done = 0;
    while (done < size) {
        const zip_int64_t n = zip_fread(file.get(), bytes.data() + done, size - done);
        if (n <= 0) throw ReadError("the file " + quoted(name) + " in the package is truncated");
        done += zip_uint64_t(n);
    }
    // Reading on to the end makes libzip compare the checksum.
    std::uint8_t extra = 0;
    // Only a clean end of entry, with zip_fread returning 0, lets the data through; a further byte
    // or an error is refused.
    if (zip_fread(file.get(), &extra, 1) != 0) throw ReadError("the file " + quoted(name) + " in the package is damaged (its checksum does not match)");
    return bytes;
}

// A file kept for reading: its name, its index in libzip's order and its declared uncompressed
// size.
struct Entry {
    std::string name;
    zip_uint64_t index = 0;
    zip_uint64_t size = 0;
};

// Checks the signature, libzip's open, the entry count, a second walk of the directory and then
// every entry; only after all entries pass does it read the layer and then the layer's textures.
UsdzModel readPackage(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    // The signature is checked before libzip, so a file that is not a zip gets the plain message.
    if (bytes.size() < 4 || bytes[0] != 'P' || bytes[1] != 'K')
        throw ReadError("not a USDZ package: the file is not a zip archive");
    const Archive archive = openArchive(bytes);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count <= 0) throw ReadError("the package is empty");
    if (std::uint64_t(count) > limits.maxPackageFiles)
        throw ReadError("the package holds more than " + std::to_string(limits.maxPackageFiles) + " files");
    // libzip gives no data offsets, so the directory is walked again here; a different entry count
    // means the two readings disagree.
    const std::vector<ZipEntryLayout> layout = zipEntryLayout(bytes);
    if (layout.size() != std::size_t(count)) throw ReadError("the package is damaged: its zip directories disagree");

    // Every file is checked before any is read.
    std::vector<Entry> files;
    std::set<std::string> names;
    std::uint64_t total = 0;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // ZIP_FL_ENC_RAW keeps each name as stored, the same bytes zipEntryLayout reads, so the
        // name comparison below is byte for byte; a missing name, size or method counts as damage.
        if (zip_stat_index(archive.get(), i, ZIP_FL_ENC_RAW, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_METHOD))
            throw ReadError("the package is damaged: a file's entry cannot be read");
        const std::string name = stat.name;
        checkName(name);
        if (!names.insert(name).second) throw ReadError("the package holds two files named " + quoted(name));
        if (layout[i].name != name) throw ReadError("the package is damaged: its zip directories disagree");
        if (stat.comp_method != ZIP_CM_STORE)
            throw ReadError("the file " + quoted(name) + " is compressed; a USDZ package stores its files uncompressed");
        // The encryption method is checked only when libzip marks it valid.
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            throw ReadError("the file " + quoted(name) + " is encrypted; a USDZ package stores its files unencrypted");
        // Each size is compared alone before it is added, so the running total stays below twice
        // the limit. With a 100 MB limit, files of 60 MB and 50 MB fail on the second.
        if (stat.size > limits.maxPackageBytes || (total += stat.size) > limits.maxPackageBytes)
            throw ReadError("the package's files declare more than " + byteCount(limits.maxPackageBytes) +
                            " in total, more than this preview reads");
        // A local header at 0 with a 9-byte name and 25 bytes of extra field puts the data at 30 +
        // 9 + 25 = 64, which passes.
        if (layout[i].dataOffset % 64 != 0)
            throw ReadError("the data of " + quoted(name) + " does not start on a 64-byte boundary, as USDZ requires");
        if (layout[i].dataOffset + stat.size > bytes.size()) throw ReadError("the package is truncated");
        // Names ending in '/' are directories: they are checked like any entry but never read.
        if (!name.ends_with('/')) files.push_back({name, i, stat.size});
    }
    if (files.empty()) throw ReadError("the package holds no files");

    // The first file is the layer the package stands for.
    const Entry& layerEntry = files.front();
    // Directories do not count here: the layer is the first entry that is not a directory.
    const std::vector<std::uint8_t> layerBytes = readEntry(archive.get(), layerEntry.index, layerEntry.size, layerEntry.name);
    const std::string_view text(reinterpret_cast<const char*>(layerBytes.data()), layerBytes.size());
    if (text.starts_with("PXR-USDC"))
        throw ReadError("the package's layer " + quoted(layerEntry.name) + " is binary USD (usdc); only text layers (usda) are supported");
    // The layer must begin with the "#usda " header, with or without a UTF-8 byte order mark in
    // front of it.
    if (!text.starts_with("#usda ") && !text.starts_with("\xEF\xBB\xBF#usda "))
        throw ReadError("the package's first file " + quoted(layerEntry.name) + " is not a USD layer");
    const std::size_t slash = layerEntry.name.rfind('/');
    // The layer's folder inside the package: "models/chair.usda" gives "models", and a top-level
    // layer gives an empty string.
    const std::string directory = slash == std::string::npos ? std::string() : layerEntry.name.substr(0, slash);

    UsdzModel out;
    out.layerPath = layerEntry.name;
    try {
        out.model = buildModel(readUsdaStage(text, limits), directory, limits);
    } catch (const ReadError& error) {
        // Errors from the stage or the model are prefixed with the layer's name.
        throw ReadError(layerEntry.name + ": " + error.what());
    }
    // Entries are indexed by name; the pointers stay valid because `files` no longer changes.
    std::unordered_map<std::string, const Entry*> byName;
    for (const Entry& e : files) byName.emplace(e.name, &e);
    for (const ModelMaterial& material : out.model.materials) {
        // Materials without a diffuse texture are skipped, as are those whose texture out.texture
        // already yields, so a texture shared by several materials is read once.
        if (!material.diffuseTexture || out.texture(*material.diffuseTexture)) continue;
        const auto it = byName.find(*material.diffuseTexture);
        // A texture name that matches no package entry is skipped without an error.
        if (it == byName.end()) continue;
        out.textures.push_back({it->first, readEntry(archive.get(), it->second->index, it->second->size, it->first)});
    }
    return out;
}

}  // namespace

// Hands readPackage to guardedRead and returns that call's ReadResult.
ReadResult<UsdzModel> readUsdzPackage(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    return guardedRead<UsdzModel>([&] { return readPackage(bytes, limits); });
}

}  // namespace usd
