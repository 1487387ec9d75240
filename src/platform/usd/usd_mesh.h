#pragma once
// A Mesh prim as triangles: its polygons fanned, its normals and texture coordinates taken per
// vertex or per face corner (shared corners welded), all checked against the topology, and the
// prim's world transform applied.

#include <cstdint>
#include <string_view>

#include "platform/usd/usd_model.h"
#include "platform/usd/usd_stage.h"
#include "platform/scene/math_types.h"

namespace usd {

// `textureCoordinates` names the primvar to read as texture coordinates ("st" reads
// primvars:st). `triangleBudget` is what the model may still add; it shrinks by what this mesh
// adds. Throws ReadError on counts or indices out of range, values that are not finite, or a
// mesh over the budget. A mesh without points or topology comes back empty.
ModelMesh triangulateMesh(const Prim& mesh, const scene::Matrix4& world, std::string_view textureCoordinates,
                          std::uint64_t& triangleBudget);

// The mesh's `extent` (its points where it declares none) in world space; empty when it has
// neither. Throws ReadError when the extent is malformed.
Bounds meshExtent(const Prim& mesh, const scene::Matrix4& world);

}  // namespace usd
