/*
 * Keeps a mesh's vertex and index bytes on the CPU and hands copies to UQ3DGLVBOFactory. The
 * setters copy into float- or uint16-aligned storage, the adopt methods take ready buffers, and
 * the upload methods store the returned ids, the vertex id in the shared layout record.
 * constructVBOData clears, rebuilds through the subclass and uploads, and the destructor deletes
 * both ids.
 */
#include "geometry/uq3d_gl_mesh.h"

#include <cstring>

#include "geometry/uq3d_glvbo_factory.h"

namespace {

// A copy of the bytes in storage of T, the last element zero-padded; null for no data.
template <typename T>
std::unique_ptr<T[]> copyBytes(const void* bytes, std::uint32_t size) {
    if (!bytes || size == 0) return nullptr;
    // Rounds up to whole elements: 6 bytes in float storage gives 2 floats. The last float is
    // zeroed first, so the 2 bytes that memcpy leaves untouched are 0.
    const std::size_t count = (std::size_t{size} + sizeof(T) - 1) / sizeof(T);
    std::unique_ptr<T[]> copy(new T[count]);
    copy[count - 1] = T{};
    std::memcpy(copy.get(), bytes, size);
    return copy;
}

}  // namespace

std::shared_ptr<UQ3DGLMesh> UQ3DGLMesh::mesh() { return std::make_shared<UQ3DGLMesh>(); }

UQ3DGLMesh::UQ3DGLMesh() : _vboData(std::make_shared<UQ3DGLVBOData>()) {}

UQ3DGLMesh::~UQ3DGLMesh() {
    releaseBuffers();
    auto factory = UQ3DGLVBOFactory::sharedInstance();
    factory->deleteBuffer(_indicesBufferId);
    factory->deleteBuffer(_vboData ? _vboData->vboIndex : 0);
}

void UQ3DGLMesh::constructVBOData() {
    releaseBuffers();
    constructMeshData();
    if (vertexData()) uploadVertexData();
    if (indices()) uploadIndices();
}

void UQ3DGLMesh::setVertexData(const void* bytes, std::uint32_t size) {
    adoptVertexData(copyBytes<float>(bytes, size), size);
}

void UQ3DGLMesh::setIndices(const void* bytes, std::uint32_t size, std::uint32_t numberOfElements) {
    adoptIndices(copyBytes<std::uint16_t>(bytes, size), size, numberOfElements);
}

void UQ3DGLMesh::adoptVertexData(std::unique_ptr<float[]> floats, std::uint32_t size) {
    // A size of 0 drops the buffer even if it is non-null, and the stored size stays 0 when the
    // buffer is null, so the size and the pointer always agree.
    _vertexData = size > 0 ? std::move(floats) : nullptr;
    _vertexDataSize = _vertexData ? size : 0;
}

void UQ3DGLMesh::adoptIndices(std::unique_ptr<std::uint16_t[]> indices, std::uint32_t size,
                              std::uint32_t numberOfElements) {
    _indices = size > 0 ? std::move(indices) : nullptr;
    _indexDataSize = _indices ? size : 0;
    _numberOfElements = numberOfElements;
}

void UQ3DGLMesh::setVertices(const void* vertexBytes, std::uint32_t vertexDataSize, const void* indexBytes,
                             std::uint32_t indexDataSize, std::uint32_t numberOfElements,
                             std::shared_ptr<UQ3DGLVBOData> vboData) {
    setVertexData(vertexBytes, vertexDataSize);
    setIndices(indexBytes, indexDataSize, numberOfElements);
    _vboData = vboData ? std::move(vboData) : std::make_shared<UQ3DGLVBOData>();
    // These uploads run even when a copy is null, unlike constructVBOData and setVBOData, which
    // upload only data that exists.
    uploadVertexData();
    uploadIndices();
}

void UQ3DGLMesh::setVBOData(std::shared_ptr<UQ3DGLVBOData> vboData) {
    if (!vboData || vboData == _vboData) return;
    _vboData = std::move(vboData);
    if (vertexData()) uploadVertexData();
    if (indices()) uploadIndices();
}

std::uint32_t UQ3DGLMesh::numberOfVertices() const {
    const std::uint32_t stride = _vboData->stride;
    // For example, 320 bytes at a 32-byte stride is 10 vertices.
    return stride == 0 ? 0 : _vertexDataSize / stride;
}

void UQ3DGLMesh::releaseBuffers() {
    _vertexData.reset();
    _vertexDataSize = 0;
    _indices.reset();
    _indexDataSize = 0;
    _numberOfElements = 0;
}

void UQ3DGLMesh::uploadVertexData() {
    _vboData->vboIndex =
        UQ3DGLVBOFactory::sharedInstance()->createBufferFromUnsignedCharArray(vertexData(), _vertexDataSize);
}

void UQ3DGLMesh::uploadIndices() {
    _indicesBufferId =
        UQ3DGLVBOFactory::sharedInstance()->createBufferFromUnsignedCharArray(indices(), _indexDataSize);
}
