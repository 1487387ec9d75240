/*
 * Builds a height-field mesh from a picture. It locates the image, samples one colour channel at
 * each grid point using the nearest pixel, and derives normals from neighbour differences. It then
 * writes the vertices with i outer and j inner, and emits two triangles per cell. A missing or
 * unreadable picture is reported through refuse and returns before anything is appended.
 */
#include "geometry/uq3d_terrain_mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/mesh_writing.h"
#include "geometry/rgba_bitmap.h"
#include "platform/resources/resource_directory.h"

using namespace uq3d_detail;

UQ3DTerrainMesh::UQ3DTerrainMesh(std::string terrainDataFile, std::uint32_t channel, float width, float depth,
                                 float height, int nx, int nz)
    : _terrainDataFile(std::move(terrainDataFile)), _channel(channel), _width(width), _depth(depth),
      _height(height), _nx(nx), _nz(nz) {
    // Runs after the initialiser list, so every field it reads is already set.
    constructVBOData();
}

std::shared_ptr<UQ3DTerrainMesh> UQ3DTerrainMesh::meshWithTerrainDataFile(std::string terrainDataFile,
                                                                          std::uint32_t channel, float width,
                                                                          float depth, float height, int nx, int nz) {
    return std::make_shared<UQ3DTerrainMesh>(std::move(terrainDataFile), channel, width, depth, height, nx, nz);
}

std::optional<std::string> UQ3DTerrainMesh::parameterProblem() const {
    if (_channel > 3) return "channel must be 0 to 3 (R, G, B, A), not " + std::to_string(_channel);
    // The vertex count is formed in 64 bits, so large nx and nz cannot overflow int before the
    // check.
    return countProblem({{"nx", _nx}, {"nz", _nz}}, (std::int64_t{_nx} + 1) * (std::int64_t{_nz} + 1));
}

std::uint32_t UQ3DTerrainMesh::estimatedVertexSize() const {
    // Eight floats per vertex: a position and a normal of three each, plus u and v.
    return static_cast<std::uint32_t>(8 * (_nx + 1) * (_nz + 1));
}

std::uint32_t UQ3DTerrainMesh::estimatedIndicesSize() const { return static_cast<std::uint32_t>(6 * _nx * _nz); }

std::optional<std::filesystem::path> UQ3DTerrainMesh::locateImage() const {
    // Any slash makes the name a path that is used as given.
    if (_terrainDataFile.find('/') != std::string::npos) return std::filesystem::path(_terrainDataFile);
    // Splits at the last dot: "hills.v2.png" gives base "hills.v2" and extension "png". A name
    // with no dot gets an empty extension.
    const std::size_t dot = _terrainDataFile.rfind('.');
    const std::string base = dot == std::string::npos ? _terrainDataFile : _terrainDataFile.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : _terrainDataFile.substr(dot + 1);
    return platform::ResourceDirectory::main().find(base, extension);
}

void UQ3DTerrainMesh::fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) {
    const std::optional<std::filesystem::path> file = locateImage();
    if (!file) return refuse("no terrain picture named \"" + _terrainDataFile + "\" among the resources");
    const RGBABitmap bitmap = loadRGBABitmap(*file);
    if (!bitmap.error.empty())
        return refuse("cannot read the terrain picture \"" + file->string() + "\": " + bitmap.error);

    // Heights, row-major by z: a nearest-pixel sample of the chosen channel.
    const int columns = _nx + 1, rows = _nz + 1;
    std::vector<float> heights(static_cast<std::size_t>(columns) * rows);
    const std::uint64_t w = bitmap.width, h = bitmap.height;
    for (int r = 0; r < rows; ++r) {
        // Maps a row to a pixel row. With h = 512 and nz = 4, rows 0 … 4 give 0, 128, 256, 384 and
        // 512. The clamp turns the last one into 511.
        const std::uint64_t y = std::min<std::uint64_t>(r * h / _nz, h - 1);
        for (int k = 0; k < columns; ++k) {
            const std::uint64_t x = std::min<std::uint64_t>(k * w / _nx, w - 1);
            // Four bytes per pixel, with the channel as the offset within the pixel.
            const std::uint8_t byte = bitmap.pixels[(y * w + x) * 4 + _channel];
            heights[static_cast<std::size_t>(r) * columns + k] = _height * (byte / 255.0f);
        }
    }
    // h(i, j), with neighbours outside the grid replaced by the centre.
    auto heightAt = [&](int i, int j, float fallback) {
        // A missing neighbour takes the centre's height, so edge differences are one-sided.
        if (i < 0 || i > _nx || j < 0 || j > _nz) return fallback;
        return heights[static_cast<std::size_t>(j) * columns + i];
    };

    // g is the vertical part of the unnormalised normal (h(i−1) − h(i+1), g, h(j−1) − h(j+1)).
    // With cells of 1 × 1, g = 4. Flat ground gives (0, 1, 0).
    const float g = 2 * (_width / _nx + _depth / _nz);
    for (int i = 0; i <= _nx; ++i) {
        for (int j = 0; j <= _nz; ++j) {
            const float centre = heightAt(i, j, 0);
            const float nx = heightAt(i - 1, j, centre) - heightAt(i + 1, j, centre);
            const float nz = heightAt(i, j - 1, centre) - heightAt(i, j + 1, centre);
            const float scale = 1.0f / std::sqrt(nx * nx + g * g + nz * nz);
            // Centred placement: i = 0 lies at −width/2 and i = nx at +width/2.
            appendVertex(vertices, {i * _width / _nx - _width / 2, centre, j * _depth / _nz - _depth / 2},
                         {nx * scale, g * scale, nz * scale}, ratio(i, _nx), ratio(j, _nz));
        }
    }
    for (int i = 0; i < _nx; ++i) {
        for (int j = 0; j < _nz; ++j) {
            // Because j runs inner, vertex (i, j) sits at i(nz + 1) + j. e is the same j in the
            // next column.
            const int b = i * (_nz + 1) + j;
            const int e = b + _nz + 1;
            // Two triangles per cell: (b, b+1, e) and (b+1, e+1, e).
            for (int index : {b, b + 1, e, b + 1, e + 1, e}) indices.add(static_cast<std::uint16_t>(index));
        }
    }
}
