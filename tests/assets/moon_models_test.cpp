/*
 * Tests the moon model export: buildMoonMesh turns a moon shape into a grid of points, normals and
 * triangles, usdaLayer writes that mesh as a text USD layer, and storedZip packs named files
 * uncompressed into one archive. The zip test walks the local file headers by hand with
 * little-endian readers; the mesh tests check size, normal direction, winding and one crater's
 * depth.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "moon_mesh.h"
#include "usdz_writer.h"

using namespace assets;

namespace {

std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The top byte is widened before the shift by 24, so the result stays unsigned.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
unsigned read16(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

}  // namespace

TEST(Usdz, StoredZipWithTheLayerFirstAndEveryFileAligned) {
    const MoonMesh mesh = buildMoonMesh(deimosShape(), 16, 8);
    const std::vector<ZipEntry> entries = {{"Deimos.usda", usdaLayer("Deimos", mesh, "test")},
                                           {"textures/odd-name.txt", std::string(37, 'x')},
                                           {"c.bin", "y"}};
    const auto zip = storedZip(entries);
    std::size_t at = 0;
    for (const auto& entry : entries) {
        // Each local header starts with this signature; the method sits at offset 8, the CRC at
        // 14, the name and extra lengths at 26 and 28, and the name at 30.
        ASSERT_EQ(read32(zip, at), 0x04034b50u);
        EXPECT_EQ(read16(zip, at + 8), 0u);  // stored
        const unsigned nameLength = read16(zip, at + 26), extra = read16(zip, at + 28);
        EXPECT_EQ(std::string(zip.begin() + long(at + 30), zip.begin() + long(at + 30 + nameLength)), entry.name);
        const std::size_t data = at + 30 + nameLength + extra;
        // The odd name and 37-byte data push later headers off alignment, so this shows the extra
        // field pads every file's data to a 64-byte boundary.
        EXPECT_EQ(data % 64, 0u) << entry.name;
        EXPECT_EQ(read32(zip, at + 14), crc32(entry.data));
        // The next header follows the data directly, so entries are laid out in the order given.
        at = data + entry.data.size();
    }
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);  // the standard check value

    const auto file = std::filesystem::path(::testing::TempDir()) / "test.usdz";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(zip.data()), std::streamsize(zip.size()));
    // The archive must also pass unzip -t, which needs an unzip program on the path.
    EXPECT_EQ(std::system(("unzip -tq '" + file.string() + "' >/dev/null").c_str()), 0);
}

TEST(Usdz, LayerDeclaresTheMeshNormalsAndMaterial) {
    const std::string layer = usdaLayer("Phobos", buildMoonMesh(phobosShape(), 8, 4), "doc");
    EXPECT_EQ(layer.rfind("#usda 1.0\n", 0), 0u);
    for (const char* part : {"defaultPrim = \"Phobos\"", "upAxis = \"Y\"", "metersPerUnit = 1", "def Mesh",
                             "normal3f[] normals", "UsdPreviewSurface", "rel material:binding = </Phobos/Materials/Regolith>"})
        EXPECT_NE(layer.find(part), std::string::npos) << part;
}

TEST(MoonMesh, RealSizesAtOneToOneThousandWithOutwardNormalsAndWinding) {
    const MoonShape shape = phobosShape();
    const MoonMesh mesh = buildMoonMesh(shape, 120, 60);
    // 120 × 60 segments give 121 × 61 points: one extra row and column close the grid.
    EXPECT_EQ(mesh.points.size(), 121u * 61u);
    // lo and hi start at zero, which holds because the mesh surrounds the origin.
    std::array<float, 3> lo{}, hi{};
    for (const auto& p : mesh.points)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    // 26.8 × 18.4 (polar, Y) × 22.4 km, in metres; craters shave a little off the extremes.
    EXPECT_NEAR(hi[0] - lo[0], 26.8, 1.5);
    EXPECT_NEAR(hi[1] - lo[1], 18.4, 1.5);
    EXPECT_NEAR(hi[2] - lo[2], 22.4, 1.5);
    for (std::size_t i = 0; i < mesh.points.size(); ++i) {
        const auto& n = mesh.normals[i];
        const auto& p = mesh.points[i];
        ASSERT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0, 1e-4);
        // An outward normal has a positive dot product with its point's position.
        ASSERT_GT(n[0] * p[0] + n[1] * p[1] + n[2] * p[2], 0.0f) << i;
    }
    for (std::size_t t = 0; t < mesh.triangles.size(); t += 3) {
        const auto& a = mesh.points[mesh.triangles[t]];
        const auto& b = mesh.points[mesh.triangles[t + 1]];
        const auto& c = mesh.points[mesh.triangles[t + 2]];
        const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
        const double vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
        const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        // The edge cross product dotted with three times the centroid must not be negative, so
        // each triangle winds counter-clockwise seen from outside.
        ASSERT_GE(nx * (a[0] + b[0] + c[0]) + ny * (a[1] + b[1] + c[1]) + nz * (a[2] + b[2] + c[2]), 0.0) << t;
    }
}

TEST(MoonMesh, StickneyIsADeepBowlOnPhobos) {
    MoonShape smooth = phobosShape();
    smooth.craters.clear();
    MoonShape stickneyOnly = smooth;
    stickneyOnly.craters.push_back(phobosShape().craters.back());
    // Both meshes share one grid, so point i matches between them and the largest shift is the
    // depth the last crater digs.
    const MoonMesh plain = buildMoonMesh(smooth, 360, 180), cratered = buildMoonMesh(stickneyOnly, 360, 180);
    double deepest = 0;
    for (std::size_t i = 0; i < plain.points.size(); ++i) {
        const auto& p = plain.points[i];
        const auto& q = cratered.points[i];
        deepest = std::max(deepest, double(std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2])));
    }
    EXPECT_NEAR(deepest, 9.0 * 0.16, 0.3);  // depth ≈ 0.16 of its 9 m (km) diameter
}
