#pragma once
// Writing a mesh as a USDZ package: a ".usda" text layer (the mesh with normals and a grey
// UsdPreviewSurface material) inside an uncompressed zip archive whose files' data start on
// 64-byte boundaries, as the USDZ format requires.

#include <cstdint>
#include <string>
#include <vector>

#include "moon_mesh.h"

namespace assets {

// The .usda text of the mesh as the default prim `name`, Y up, 1 unit = 1 metre.
std::string usdaLayer(const std::string& name, const MoonMesh& mesh, const std::string& documentation);

struct ZipEntry {
    std::string name;
    std::string data;
};

// An uncompressed ("stored") zip of the entries in order, each file's data 64-byte aligned
// (padding in the local header's extra field).
std::vector<std::uint8_t> storedZip(const std::vector<ZipEntry>& entries);

std::uint32_t crc32(const std::string& data);

}  // namespace assets
