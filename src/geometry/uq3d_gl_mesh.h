#pragma once
// A triangle mesh held on the CPU: interleaved vertex bytes, 16-bit indices and the layout
// record that describes them, plus the ids the buffer factory gave the uploaded copies.
//
// Meshes are reference objects (hold them in std::shared_ptr). Subclasses produce their data in
// constructMeshData(); constructVBOData() builds and uploads it. Releasing a mesh asks the
// buffer factory to delete both buffer ids (also when they are 0).

#include <cstdint>
#include <memory>

#include "geometry/uq3d_glvbo_data.h"

class UQ3DGLMesh {
public:
    // A new empty mesh.
    static std::shared_ptr<UQ3DGLMesh> mesh();

    // No vertex data, no indices, a fresh layout record.
    UQ3DGLMesh();
    virtual ~UQ3DGLMesh();
    UQ3DGLMesh(const UQ3DGLMesh&) = delete;
    UQ3DGLMesh& operator=(const UQ3DGLMesh&) = delete;

    // Releases the current data, builds it anew with constructMeshData() and uploads what exists
    // through UQ3DGLVBOFactory::createBufferFromUnsignedCharArray (vertices, then indices).
    void constructVBOData();

    // Keeps a private copy of the vertex bytes; does not upload.
    void setVertexData(const void* bytes, std::uint32_t size);
    // Keeps a private copy of the index bytes and the index count; does not upload.
    void setIndices(const void* bytes, std::uint32_t size, std::uint32_t numberOfElements);
    // Copies both buffers, takes the layout record, then uploads vertices and indices.
    void setVertices(const void* vertexBytes, std::uint32_t vertexDataSize, const void* indexBytes,
                     std::uint32_t indexDataSize, std::uint32_t numberOfElements,
                     std::shared_ptr<UQ3DGLVBOData> vboData);
    // A different record becomes the layout, and existing data is uploaded again (old ids are not
    // deleted). Setting the current record again does nothing.
    void setVBOData(std::shared_ptr<UQ3DGLVBOData> vboData);

    // Null when there is no data.
    const std::uint8_t* vertexData() const { return reinterpret_cast<const std::uint8_t*>(_vertexData.get()); }
    std::uint32_t vertexDataSize() const { return _vertexDataSize; }
    const std::uint8_t* indices() const { return reinterpret_cast<const std::uint8_t*>(_indices.get()); }
    std::uint32_t indexDataSize() const { return _indexDataSize; }
    // Number of indices (not triangles).
    std::uint32_t numberOfElements() const { return _numberOfElements; }
    // vertexDataSize / stride; 0 while the stride is 0.
    std::uint32_t numberOfVertices() const;
    const std::shared_ptr<UQ3DGLVBOData>& vboData() const { return _vboData; }
    std::uint32_t indicesBufferId() const { return _indicesBufferId; }

    // Kept for a renderer that normalises attributes; nothing in the kit reads it.
    bool normalizationEnabled() const { return _normalizationEnabled; }
    void setNormalizationEnabled(bool enabled) { _normalizationEnabled = enabled; }

protected:
    // Produces the mesh data; the plain mesh has none.
    virtual void constructMeshData() {}
    // Take over freshly built buffers instead of copying them (no upload, like the setters).
    // A null buffer or a size of 0 means no data.
    void adoptVertexData(std::unique_ptr<float[]> floats, std::uint32_t size);
    void adoptIndices(std::unique_ptr<std::uint16_t[]> indices, std::uint32_t size, std::uint32_t numberOfElements);

private:
    void releaseBuffers();
    void uploadVertexData();
    void uploadIndices();

    std::uint32_t _vertexDataSize = 0;
    std::uint32_t _indexDataSize = 0;
    std::unique_ptr<float[]> _vertexData;  // float-aligned storage of the vertex bytes
    std::shared_ptr<UQ3DGLVBOData> _vboData;
    std::uint32_t _indicesBufferId = 0;
    std::unique_ptr<std::uint16_t[]> _indices;
    std::uint32_t _numberOfElements = 0;
    bool _normalizationEnabled = false;
};
