// Fuzz target: 3D models from outside, as a USDZ package or a USD text layer. Every input goes
// through both readers (a package that is really a layer, or the reverse, must be refused
// cleanly). What a reader accepts must be safe to upload: indices within their vertices, per-vertex
// arrays of one length, materials that exist, and the limits held.
// Links: platform_usd

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/preview/usd/usd_reader.h"
#include "support/fuzz_check.h"

namespace {

// Small enough that a hostile count cannot make a single input take seconds.
constexpr usd::ReadLimits kLimits{
    .maxPackageBytes = 4u << 20,
    .maxPackageFiles = 256,
    .maxLayerBytes = 4u << 20,
    .maxNesting = 64,
    .maxValues = 1'000'000,
    .maxTriangles = 1'000'000,
};

void checkModel(const usd::UsdModel& model) {
    FUZZ_CHECK(model.triangleCount() <= kLimits.maxTriangles, "%zu triangles over the limit", model.triangleCount());
    for (const usd::ModelMesh& mesh : model.meshes) {
        const std::size_t vertices = mesh.positions.size();
        FUZZ_CHECK(mesh.triangles.size() % 3 == 0, "%zu indices is not whole triangles", mesh.triangles.size());
        for (const std::uint32_t index : mesh.triangles)
            FUZZ_CHECK(index < vertices, "index %u of %zu vertices", index, vertices);
        FUZZ_CHECK(mesh.normals.empty() || mesh.normals.size() == vertices, "%zu normals for %zu vertices",
                   mesh.normals.size(), vertices);
        FUZZ_CHECK(mesh.textureCoordinates.empty() || mesh.textureCoordinates.size() == vertices,
                   "%zu texture coordinates for %zu vertices", mesh.textureCoordinates.size(), vertices);
        FUZZ_CHECK(!mesh.material || *mesh.material < model.materials.size(), "material %zu of %zu", *mesh.material,
                   model.materials.size());
    }
    const auto size = model.sizeInMeters();
    for (const double extent : size) FUZZ_CHECK(!(extent < 0), "a negative size %g", extent);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto layer = usd::parseUsdaLayer(std::string_view(reinterpret_cast<const char*>(data), size), kLimits);
    if (layer.ok()) {
        checkModel(*layer.value);
    } else {
        FUZZ_CHECK(!layer.error.empty(), "a refused layer without a reason");
    }

    const auto package = usd::readUsdzPackage(std::span(data, size), kLimits);
    if (package.ok()) {
        checkModel(package.value->model);
    } else {
        FUZZ_CHECK(!package.error.empty(), "a refused package without a reason");
    }
    return 0;
}
