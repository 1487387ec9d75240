#pragma once
// A built mesh as JSON ({"vertices": [8 floats per vertex], "indices": [...], "numberOfVertices": n,
// "numberOfElements": k}) or as a Wavefront OBJ file for any 3D viewer.

#include <string>

#include "geometry/uq3d_gl_mesh.h"

namespace uq3d_export {

std::string meshJson(const UQ3DGLMesh& mesh);
// title goes into the header comment and the object name.
std::string meshObj(const UQ3DGLMesh& mesh, const std::string& title);

}  // namespace uq3d_export
