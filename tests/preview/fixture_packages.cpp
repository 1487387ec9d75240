/*
 * Builds small test fixtures: USDZ-style zip packages and USDA layer text with one mesh. The two
 * package builders take the same name and data entries. alignedPackage goes through the project's
 * own stored-zip writer, while plainZip goes through libzip. A test can therefore write the same
 * content both ways and compare how each is treated.
 */
#include "fixture_packages.h"

#include <zip.h>

#include <stdexcept>

#include "usdz_writer.h"

namespace fixtures {

std::vector<std::uint8_t> alignedPackage(const std::vector<PackageEntry>& entries) {
    std::vector<assets::ZipEntry> zipEntries;
    // Entries keep their given order, so the first entry listed is the first in the package.
    for (const auto& e : entries) zipEntries.push_back({e.name, e.data});
    return assets::storedZip(zipEntries);
}

std::vector<std::uint8_t> plainZip(const std::vector<PackageEntry>& entries, ZipStorage storage) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // Keeping the buffer source holds an extra reference, so it outlives zip_close, which releases
    // the archive's own reference; the finished bytes are read back from it afterwards.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("libzip cannot write the fixture");
    for (const auto& e : entries) {
        // The buffer is not freed by libzip (last argument 0), so `entries` must stay alive until
        // zip_close, which it does for the whole call.
        zip_source_t* data = zip_source_buffer(archive, e.data.data(), e.data.size(), 0);
        const zip_int64_t index = zip_file_add(archive, e.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(archive, zip_uint64_t(index), storage == ZipStorage::stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("libzip cannot finish the fixture");
    std::vector<std::uint8_t> bytes;
    // Seeking to the end gives the archive's size; the bytes are then read from the start in one
    // call.
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    bytes.resize(std::size_t(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

// `layerMetadata` goes verbatim between the layer's parentheses and `meshBody` inside the Mesh
// braces, so a caller can drop or damage either on purpose.
std::string layerWithMesh(const std::string& meshBody, const std::string& layerMetadata) {
    return "#usda 1.0\n(\n    " + layerMetadata + "\n)\n\ndef Xform \"Model\"\n{\n    def Mesh \"Mesh\"\n    {\n" + meshBody +
           "\n    }\n}\n";
}

std::string quadMesh(const std::string& extra) {
    // Four corners and one four-sided face; `extra` is appended after the indices, so it needs its
    // own indentation and trailing newline.
    return R"(        point3f[] points = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)]
        int[] faceVertexCounts = [4]
        int[] faceVertexIndices = [0, 1, 2, 3]
)" + extra;
}

}  // namespace fixtures
