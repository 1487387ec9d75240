#pragma once
// Static batches: many single-use geometries whose materials differ only in their diffuse image
// (the globe's 56 label bands) merged into one mesh in world space, their images into layers of
// one texture array, so they draw in one call. A batch is rebuilt only when its members, their
// images or their transforms change.

#include <QOpenGLFunctions_3_3_Core>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/geometry.h"
#include "platform/scene/material.h"

namespace scene::gl {

struct BatchItem {
    std::shared_ptr<Geometry> geometry;
    Matrix4 world;
    ImagePtr image;
};

struct StaticBatch {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0, textureArray = 0;
    GLsizei indexCount = 0;
    Vector3 centre;  // world bounding sphere
    float radius = 0;
    std::shared_ptr<Material> material;  // the first member's: every member's but for the image
    bool usedThisFrame = false;
    std::vector<float> signature;  // what it was built from (pointers and transforms)
};

// The key under which materials batch together, or "" when the material cannot be batched.
std::string batchKey(const Material& material);

class BatchCache {
public:
    explicit BatchCache(QOpenGLFunctions_3_3_Core* f) : f_(f) {}
    ~BatchCache();  // forgets the GL objects; clear() deletes them (needs the context)

    // The batch for these members (built or rebuilt as needed); null when nothing can be drawn.
    const StaticBatch* get(const std::string& key, const std::vector<BatchItem>& items, GLuint instanceBuffer);
    // Drops the batches not asked for since the last call.
    void collect();
    void clear();

private:
    void release(StaticBatch& batch);
    bool build(StaticBatch& batch, const std::vector<BatchItem>& items, GLuint instanceBuffer);

    QOpenGLFunctions_3_3_Core* f_;
    std::map<std::string, StaticBatch> batches_;
};

}  // namespace scene::gl
