#pragma once
// A read Stage checked and turned into the model a preview shows: the stage metadata, and the
// visible meshes of every defined prim, transformed into the stage's space, with their materials.

#include <string_view>

#include "platform/usd/usd_model.h"
#include "platform/usd/usd_reader.h"
#include "platform/usd/usd_stage.h"

namespace usd {

// Throws ReadError when the stage has no default prim, its metadata are out of range, or a mesh
// or transform is malformed. `layerDirectory` places texture paths (see readMaterial).
UsdModel buildModel(const Stage& stage, std::string_view layerDirectory, const ReadLimits& limits);

}  // namespace usd
