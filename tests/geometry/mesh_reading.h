/*
 * Copies vertices and indices out of a built mesh's raw buffers: each vertex is read as eight
 * consecutive floats (position, normal, texture coordinate) at a byte offset of 32 per index, and
 * the indices as 16-bit values, with the counts taken from the mesh.
 */
#pragma once
// Reads vertices and indices back out of a built mesh.

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "geometry/uq3d_gl_mesh.h"

struct Vertex {
    float x, y, z, nx, ny, nz, u, v;
};

inline Vertex vertexAt(const UQ3DGLMesh& mesh, std::size_t i) {
    Vertex v;
    std::memcpy(&v, mesh.vertexData() + i * sizeof v, sizeof v);
    return v;
}

inline std::vector<Vertex> allVertices(const UQ3DGLMesh& mesh) {
    std::vector<Vertex> out;
    for (std::size_t i = 0; i < mesh.numberOfVertices(); ++i) out.push_back(vertexAt(mesh, i));
    return out;
}

inline std::vector<std::uint16_t> allIndices(const UQ3DGLMesh& mesh) {
    std::vector<std::uint16_t> out(mesh.numberOfElements());
    if (!out.empty()) std::memcpy(out.data(), mesh.indices(), out.size() * 2);
    return out;
}
