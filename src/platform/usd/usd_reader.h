#pragma once
// Reading USD models from bytes that came from outside: a USDZ package (a zip archive) or a USD
// text layer. Every input is hostile until checked; either a model comes back or one sentence
// saying why not. Neither call throws, and both are bounded in time and memory by the limits
// (time linear in the input's size, memory a small multiple of it).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/usd/usd_model.h"

namespace usd {

struct ReadLimits {
    // The files of a package together, as their directory declares them (bytes).
    std::uint64_t maxPackageBytes = 256ull << 20;
    std::uint64_t maxPackageFiles = 4096;
    // A text layer (bytes).
    std::uint64_t maxLayerBytes = 256ull << 20;
    // Prims inside prims, and values inside values (tuples, lists, dictionaries).
    int maxNesting = 64;
    // Numbers and texts in all attribute values of a layer together.
    std::uint64_t maxValues = 64'000'000;
    // Triangles of all meshes together, after fanning.
    std::uint64_t maxTriangles = 16'000'000;
    // A prim's name (bytes).
    std::uint64_t maxNameBytes = 1024;
    // Paths are shared between a prim and its children; those spelled out in full (targets made
    // absolute, and the paths of the meshes and materials a model keeps) may come to this many
    // bytes for each byte of the layer, plus 64 KiB.
    std::uint64_t pathBytesPerLayerByte = 4;

    std::uint64_t pathBytesFor(std::uint64_t layerBytes) const { return (64u << 10) + pathBytesPerLayerByte * layerBytes; }
};

template <typename T>
struct ReadResult {
    std::optional<T> value;
    std::string error;  // one sentence when value is absent, else empty

    bool ok() const { return value.has_value(); }
    static ReadResult failure(std::string why) { return {std::nullopt, std::move(why)}; }
};

// A USD text layer ("#usda 1.0 …"). A binary layer ("PXR-USDC") is refused as not supported.
ReadResult<UsdModel> parseUsdaLayer(std::string_view text, const ReadLimits& limits = {});

// A USDZ package: an uncompressed zip whose files' data start on 64-byte boundaries and whose
// first file is the layer to show.
ReadResult<UsdzModel> readUsdzPackage(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace usd
