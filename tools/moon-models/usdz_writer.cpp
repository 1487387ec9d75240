/*
 * Turns a MoonMesh into the pieces of a USDZ package. usdaLayer renders the mesh as USDA text: its
 * extent, triangle lists, per-vertex normals and points, plus a grey preview material bound to the
 * mesh. storedZip then packs such texts, in the given order, into an uncompressed zip whose file
 * data start on 64-byte offsets. crc32 supplies the checksum that each entry's local and central
 * headers carry.
 */
#include "usdz_writer.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>

namespace assets {

namespace {

// Zip fields are little-endian, so the low byte goes first; only the low 16 bits of value are
// written.
void put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(std::uint8_t(value & 0xff));
    out.push_back(std::uint8_t(value >> 8 & 0xff));
}

// The low half goes first, which keeps the whole 32-bit value little-endian.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

void putBytes(std::vector<std::uint8_t>& out, const std::string& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// USD array-of-tuples text, for example "[(1.5, 0, -2)]"; {:.5g} keeps five significant digits,
// which also sets the precision of the written points and normals.
std::string vectors(const std::vector<std::array<float, 3>>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        text += fmt::format("{}({:.5g}, {:.5g}, {:.5g})", i ? ", " : "", values[i][0], values[i][1], values[i][2]);
    return text + "]";
}

}  // namespace

// Table-driven reflected CRC-32, as zip headers require. The 256-entry table is built once, on the
// first call. The value starts at all ones and is inverted again at the end.
std::uint32_t crc32(const std::string& data) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char ch : data) crc = table[(crc ^ ch) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

std::string usdaLayer(const std::string& name, const MoonMesh& mesh, const std::string& documentation) {
    std::array<float, 3> lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    std::array<float, 3> hi{-lo[0], -lo[1], -lo[2]};
    // With no points the extent stays inverted: lo at the float maximum and hi at its negative.
    for (const auto& p : mesh.points)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    std::string counts = "[", indices = "[";
    // Every face is a triangle, so faceVertexCounts holds one "3" for each complete group of three
    // indices.
    for (std::size_t t = 0; t < mesh.triangles.size() / 3; ++t) counts += t ? ", 3" : "3";
    for (std::size_t i = 0; i < mesh.triangles.size(); ++i) indices += fmt::format("{}{}", i ? ", " : "", mesh.triangles[i]);
    counts += "]";
    indices += "]";
    // In this format string {0} is used for the prim name in several places, and doubled braces
    // emit literal USD braces.
    return fmt::format(R"(#usda 1.0
(
    defaultPrim = "{0}"
    doc = "{1}"
    metersPerUnit = 1
    upAxis = "Y"
)

def Xform "{0}" (
    kind = "component"
)
{{
    def Mesh "Surface" (
        prepend apiSchemas = ["MaterialBindingAPI"]
    )
    {{
        uniform bool doubleSided = 0
        float3[] extent = [({2:.5g}, {3:.5g}, {4:.5g}), ({5:.5g}, {6:.5g}, {7:.5g})]
        int[] faceVertexCounts = {8}
        int[] faceVertexIndices = {9}
        rel material:binding = </{0}/Materials/Regolith>
        normal3f[] normals = {10} (
            interpolation = "vertex"
        )
        point3f[] points = {11}
        color3f[] primvars:displayColor = [(0.42, 0.4, 0.38)]
        uniform token subdivisionScheme = "none"
    }}

    def Scope "Materials"
    {{
        def Material "Regolith"
        {{
            token outputs:surface.connect = </{0}/Materials/Regolith/PreviewSurface.outputs:surface>

            def Shader "PreviewSurface"
            {{
                uniform token info:id = "UsdPreviewSurface"
                color3f inputs:diffuseColor = (0.42, 0.4, 0.38)
                float inputs:metallic = 0
                float inputs:roughness = 0.93
                token outputs:surface
            }}
        }}
    }}
}}
)",
                       name, documentation, lo[0], lo[1], lo[2], hi[0], hi[1], hi[2], counts, indices,
                       vectors(mesh.normals), vectors(mesh.points));
}

// Each entry is written as a local header, the optional padding field and then its data.
// Afterwards comes one central-directory record per entry, pointing back at its local header, and
// finally the end-of-central-directory record that locates that directory.
std::vector<std::uint8_t> storedZip(const std::vector<ZipEntry>& entries) {
    std::vector<std::uint8_t> out;
    struct Central {
        std::uint32_t crc, size, offset;
        std::string name;
        unsigned extra;
    };
    std::vector<Central> central;
    for (const auto& entry : entries) {
        const std::uint32_t offset = std::uint32_t(out.size());
        const std::uint32_t crc = crc32(entry.data);
        // Pad with an extra field (id 0x1986, as other USDZ writers do) so the data starts on a
        // multiple of 64; the field needs 4 bytes of its own header.
        const std::size_t unpadded = offset + 30 + entry.name.size();
        // Example: the first entry at offset 0 named "Phobos.usda" (11 bytes) gives unpadded 41
        // and extra 23, so its data start at 64.
        unsigned extra = unsigned((64 - unpadded % 64) % 64);
        // A 1 to 3 byte gap cannot hold the 4-byte field header, so a whole block is added. For
        // example, unpadded 62 gives extra 2, raised to 66, and the data start at 128.
        if (extra != 0 && extra < 4) extra += 64;
        put32(out, 0x04034b50);
        put16(out, 10);  // version needed: 1.0 (stored)
        put16(out, 0);   // flags
        put16(out, 0);   // method: stored
        put16(out, 0);   // time
        put16(out, 0x21);  // date: 1980-01-01, so archives are reproducible
        put32(out, crc);
        put32(out, std::uint32_t(entry.data.size()));
        put32(out, std::uint32_t(entry.data.size()));
        put16(out, unsigned(entry.name.size()));
        put16(out, extra);
        putBytes(out, entry.name);
        if (extra) {
            put16(out, 0x1986);
            put16(out, extra - 4);
            out.insert(out.end(), extra - 4, 0);
        }
        putBytes(out, entry.data);
        // Only the local header carries the padding; the central record below writes an extra
        // length of 0.
        central.push_back({crc, std::uint32_t(entry.data.size()), offset, entry.name, extra});
    }
    const std::uint32_t centralStart = std::uint32_t(out.size());
    for (const auto& c : central) {
        put32(out, 0x02014b50);
        put16(out, 20);  // made by
        put16(out, 10);
        put16(out, 0);
        put16(out, 0);
        put16(out, 0);
        put16(out, 0x21);
        put32(out, c.crc);
        put32(out, c.size);
        put32(out, c.size);
        put16(out, unsigned(c.name.size()));
        put16(out, 0);  // extra
        put16(out, 0);  // comment
        put16(out, 0);  // disk
        put16(out, 0);  // internal attributes
        put32(out, 0);  // external attributes
        put32(out, c.offset);
        putBytes(out, c.name);
    }
    const std::uint32_t centralSize = std::uint32_t(out.size()) - centralStart;
    // End record: disk numbers 0, the entry count for this disk and in total, the directory's size
    // and start offset, then a zero-length comment.
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, unsigned(central.size()));
    put16(out, unsigned(central.size()));
    put32(out, centralSize);
    put32(out, centralStart);
    put16(out, 0);
    return out;
}

}  // namespace assets
