#pragma once
// How the vertices of a mesh are laid out in its buffer, and the id of the uploaded buffer.
// One record per mesh, shared by reference (UQ3DGLMesh::setVBOData replaces it).

#include <cstdint>

struct UQ3DGLVBOData {
    std::uint32_t vboIndex = 0;       // id of the uploaded vertex buffer
    std::uint32_t stride = 0;         // bytes per vertex
    std::int32_t positionOffset = -1;  // byte offsets inside a vertex; -1 means absent
    std::int32_t normalOffset = -1;
    std::int32_t uvOffset = -1;
    std::int32_t colorOffset = -1;
    std::int32_t sizeOffset = -1;
    std::int32_t boneIndexOffset = -1;
    std::int32_t boneWeightOffset = -1;
    std::uint32_t boneIndexSize = 1;   // bone indices per vertex
    std::uint32_t boneWeightSize = 1;  // bone weights per vertex
};
