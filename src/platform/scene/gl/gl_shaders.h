#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace scene::gl {

// The mesh program's two stages, without a version line. They are compiled after
// "#version 330 core" and the defines of a material's features:
//   LIGHTING n      0 Phong, 1 Blinn, 2 Lambert, 3 constant (always defined)
//   DIFFUSE_MAP, DIFFUSE_ARRAY (a static batch's layer), SPECULAR_MAP, NORMAL_MAP
//   ALPHA_DISCARD   for materials with clear pixels; solid ones draw without discard, so a
//                   software rasteriser can reject hidden fragments before shading them.
//   SPRITE          the diffuse map is a sprite's picture (gl_sprites.h), its alpha coverage;
//                   the normal map holds the sprite's object-space normals.
extern const char* const meshVertexShader;
extern const char* const meshFragmentShader;
// Particle sprites as instanced quads, or (defining POINT in the fragment stage, which has no
// version line) as points.
extern const char* const particleVertexShader;
extern const char* const particlePointVertexShader;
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
