#pragma once
// Small USD fixtures made by the tests: text layers and zip packages, well formed or damaged in
// one particular way.

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

struct PackageEntry {
    std::string name;
    std::string data;
};

// A USDZ package as the rules want it: stored, data 64-byte aligned, in the given order.
std::vector<std::uint8_t> alignedPackage(const std::vector<PackageEntry>& entries);

enum class ZipStorage { stored, deflated };
// A plain zip written by libzip: stored entries are not aligned, deflated ones are compressed.
std::vector<std::uint8_t> plainZip(const std::vector<PackageEntry>& entries, ZipStorage storage);

// A layer with one mesh (under the default prim "Model") whose body is `meshBody`.
std::string layerWithMesh(const std::string& meshBody, const std::string& layerMetadata = "defaultPrim = \"Model\"");

// A unit quad (two triangles when fanned) as a mesh body, with `extra` lines added.
std::string quadMesh(const std::string& extra = "");

}  // namespace fixtures
