#pragma once
// USD's text format read into a Stage: the layer's metadata and its prims, with the values of
// the attributes a model preview uses (points, topology, primvars, transforms, shading inputs).
// Other attributes, variant sets and composition arcs are read over and left out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/usd/usd_reader.h"
#include "platform/usd/usd_stage.h"

namespace usd {

// Throws ReadError with the line and the reason when the text is not a
// layer this reader accepts or passes a limit.
Stage readUsdaStage(std::string_view text, const ReadLimits& limits);

// Adds `bytes` of paths spelled out in full to `spelled`; the refusal's reason once the total
// passes what a layer of `layerBytes` may spell out (ReadLimits::pathBytesPerLayerByte).
std::optional<std::string> spellPaths(std::uint64_t& spelled, std::uint64_t bytes, std::uint64_t layerBytes,
                                      const ReadLimits& limits);

}  // namespace usd
