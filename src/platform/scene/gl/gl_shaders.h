#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace scene::gl {

extern const char* const meshVertexShader;
// Without a version line: prefixed with "#version 330 core" and, for materials with clear pixels,
// "#define ALPHA_DISCARD". Solid materials draw without discard, so a software rasteriser can
// reject hidden fragments before shading them.
extern const char* const meshFragmentShader;
extern const char* const particleVertexShader;
extern const char* const particleFragmentShader;

// Vertex attribute locations shared by the mesh program and the mesh cache.
enum Attribute : unsigned {
    attrPosition = 0,
    attrNormal = 1,
    attrTexcoord = 2,
    attrTangent = 3,
    attrModel = 4,   // 4 … 7: the instance's model matrix, one column each
    attrNormalMatrix = 8,  // 8 … 10: the instance's normal matrix
    attrLayer = 11,        // texture-array layer of a batched vertex
};

}  // namespace scene::gl
