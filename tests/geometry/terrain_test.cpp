// Height fields read from a picture's colour channel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "geometry/uq3d_terrain_mesh.h"
#include "log_capture.h"
#include "mesh_reading.h"

using ::testing::HasSubstr;

namespace {

// A binary PPM: width × height pixels, each given as R, G, B.
std::string writePPM(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgb) {
    // The file is written into the test temporary directory. The header is P6, the size and a
    // maximum value of 255, followed by the raw bytes, and the byte count is not checked against
    // width × height × 3.
    const std::string path = ::testing::TempDir() + name;
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return path;
}

}  // namespace

TEST(Terrain, FullChannelIsFlatWithUpwardNormals) {
    LogCapture log;
    // Every byte is 255, so any channel is at full strength. With 4 × 2 cells the mesh should have
    // 5 × 3 = 15 vertices and 4 · 2 · 2 · 3 = 48 indices.
    const std::string path = writePPM("flat.ppm", 4, 3, std::vector<std::uint8_t>(4 * 3 * 3, 255));
    auto terrain = UQ3DTerrainMesh::meshWithTerrainDataFile(path, 1, 4, 2, 0.75f, 4, 2);
    ASSERT_EQ(terrain->numberOfVertices(), 15u);
    EXPECT_EQ(terrain->numberOfElements(), 48u);
    for (const Vertex& v : allVertices(*terrain)) {
        // Full strength times the height scale 0.75 puts every vertex at 0.75, and a flat field
        // has straight-up normals.
        EXPECT_EQ(v.y, 0.75f);
        EXPECT_EQ(v.nx, 0.0f);
        EXPECT_EQ(v.ny, 1.0f);
        EXPECT_EQ(v.nz, 0.0f);
    }
    const Vertex corner = vertexAt(*terrain, 0), far = vertexAt(*terrain, 14);
    // The grid is centred: an extent of 4 runs from −2 to 2 and an extent of 2 from −1 to 1.
    // Texture coordinates reach 1 at the far corner.
    EXPECT_EQ(corner.x, -2.0f);
    EXPECT_EQ(corner.z, -1.0f);
    EXPECT_EQ(far.x, 2.0f);
    EXPECT_EQ(far.z, 1.0f);
    EXPECT_EQ(far.u, 1.0f);
    EXPECT_EQ(far.v, 1.0f);
    // An RGB picture is opaque: its alpha channel is 255 everywhere too.
    auto alpha = UQ3DTerrainMesh::meshWithTerrainDataFile(path, 3, 4, 2, 0.5f, 1, 1);
    EXPECT_EQ(vertexAt(*alpha, 3).y, 0.5f);
    // Informational lines may appear, but neither mesh may log an error.
    for (int level : log.levels) EXPECT_NE(level, UQ3DLogLevelError);
}

TEST(Terrain, SamplesNearestPixelsAndTiltsNormalsDownhill) {
    LogCapture quiet;
    // Red rises along x: 0, 85, 170, 255; two identical rows.
    std::vector<std::uint8_t> rgb;
    // Green and blue hold other values, so a wrong channel would show up as a wrong height.
    for (int row = 0; row < 2; ++row)
        for (std::uint8_t red : {0, 85, 170, 255}) rgb.insert(rgb.end(), {red, 7, 9});
    const std::string path = writePPM("ramp.ppm", 4, 2, rgb);
    // Three x cells give four vertex columns, one for each pixel, so column i takes red 85·i. At a
    // height scale of 3, column 3 sits at 3.
    auto terrain = UQ3DTerrainMesh::meshWithTerrainDataFile(path, 0, 3, 1, 3, 3, 1);
    ASSERT_EQ(terrain->numberOfVertices(), 8u);
    // Vertex (i, j) is i (nz + 1) + j.
    for (int i = 0; i <= 3; ++i) {
        // Since nz is 1 there are two vertices per column, so column i starts at vertex 2i.
        const Vertex v = vertexAt(*terrain, i * 2);
        EXPECT_EQ(v.y, 3 * (static_cast<float>(85 * i) / 255.0f)) << i;
        EXPECT_LT(v.nx, 0) << i;  // the ground rises toward +x, so the normal leans toward −x
        EXPECT_EQ(v.nz, 0) << i;
        EXPECT_NEAR(std::hypot(v.nx, v.ny), 1, 1e-6);
    }
    const auto indices = allIndices(*terrain);
    // The first square is split into (0, 1, 2) and (1, 3, 2), where vertices 0 and 1 form the
    // first column and 2 and 3 the next.
    EXPECT_EQ(std::vector<std::uint16_t>(indices.begin(), indices.begin() + 6), (std::vector<std::uint16_t>{0, 1, 2, 1, 3, 2}));
}

TEST(Terrain, UnusablePicturesAndChannelsGiveAnEmptyMeshAndOneError) {
    // The file has a picture's extension but text inside, so it cannot be decoded as an image.
    const std::string text = ::testing::TempDir() + "not-a-picture.png";
    std::ofstream(text) << "this is not an image";
    const std::string rgb = writePPM("small.ppm", 1, 1, {1, 2, 3});
    struct Case { std::string file; std::uint32_t channel; const char* reason; };
    for (const Case& c : {Case{::testing::TempDir() + "missing.png", 0, "cannot read the terrain picture"},
                          Case{text, 0, "cannot read the terrain picture"},
                          Case{"no-such-terrain.png", 0, "no terrain picture named \"no-such-terrain.png\""},
                          Case{rgb, 4, "channel must be 0 to 3"}}) {
        // Each case gets a fresh capture, so every case must log exactly one line of its own.
        LogCapture log;
        auto terrain = UQ3DTerrainMesh::meshWithTerrainDataFile(c.file, c.channel, 1, 1, 1, 2, 2);
        EXPECT_EQ(terrain->numberOfVertices(), 0u) << c.file;
        ASSERT_EQ(log.lines.size(), 1u) << c.file;
        EXPECT_EQ(log.levels[0], UQ3DLogLevelError);
        EXPECT_THAT(log.lines[0], HasSubstr(c.reason));
        EXPECT_THAT(log.lines[0], HasSubstr("UQ3DTerrainMesh"));
    }
}
