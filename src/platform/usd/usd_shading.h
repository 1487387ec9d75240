#pragma once
// Materials as a model preview shows them: the Material bound to a mesh, and the
// UsdPreviewSurface behind it read through its shader connections (a constant or texture
// diffuse colour, emission, opacity and roughness).

#include <optional>
#include <string>
#include <string_view>

#include "platform/usd/usd_model.h"
#include "platform/usd/usd_stage.h"

namespace usd {

// The Material bound to the prim by material:binding, on the prim or its nearest ancestor that
// has one; null when there is none or the target is not a Material.
const Prim* boundMaterial(const Stage& stage, const Prim& prim);

// The material's surface; UsdPreviewSurface's defaults where the material does not say (or
// uses another kind of shader). Texture paths are resolved against `layerDirectory`, the
// layer's folder inside its package ("" at the top).
ModelMaterial readMaterial(const Stage& stage, const Prim& material, std::string_view layerDirectory);

// An asset path as a path inside the package, relative to `directory`; none when it is absolute,
// leaves the package, or points into another package.
std::optional<std::string> packagePath(std::string_view asset, std::string_view directory);

}  // namespace usd
