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
    std::shared_ptr<const Geometry> geometry;
    Matrix4 world;
    ImagePtr image;
};

struct StaticBatch {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLuint textureArray = 0;  // owned by the cache's texture arrays
    std::vector<std::pair<GLsizei, GLsizei>> members;  // each member's first index and index count
    GLsizei indexCount = 0;
    int unusedFrames = 0;          // frames drawn since it was last asked for
    std::vector<float> signature;  // what it was built from (pointers and transforms)
    std::vector<std::weak_ptr<const Geometry>> geometries;  // its members, so that a new geometry at a dead one's address is not taken for it
};

// The key under which materials batch together, or "" when the material cannot be batched.
std::string batchKey(const Material& material);

// What a batch is built from: its members' geometries, images and transforms.
std::vector<float> batchSignature(const std::vector<BatchItem>& items);

// The world bounding sphere of a batch's members (from their transformed vertices).
struct BatchBounds {
    Vector3 centre;
    float radius = 0;
};
BatchBounds batchBounds(const std::vector<BatchItem>& items);

class BatchCache {
public:
    explicit BatchCache(QOpenGLFunctions_3_3_Core* f) : f_(f) {}
    ~BatchCache();  // forgets the GL objects; clear() deletes them (needs the context)

    // The batch for these members (built or rebuilt as needed); null when nothing can be drawn.
    // Needs the GL context; reads only the members' vertices and images, which never change.
    const StaticBatch* get(const std::string& key, const std::vector<BatchItem>& items, GLuint instanceBuffer);
    // Called once a frame: drops the batches whose members are gone, and those not asked for
    // in the last keptFrames frames (a batch briefly out of view is not built again).
    void collect();
    static constexpr int keptFrames = 120;
    void clear();

private:
    void release(StaticBatch& batch);
    bool build(StaticBatch& batch, const std::vector<BatchItem>& items, GLuint instanceBuffer);
    // The members' images as layers of one mipmapped texture, kept while the images live: label
    // bands switched off and on again are new geometries with the same images, and laying out
    // and mipmapping the layers is by far the dearest part of a batch on a software rasteriser.
    GLuint textureArray(const std::vector<BatchItem>& items, int width, int height);

    struct TextureArray {
        GLuint texture = 0;
        std::vector<std::weak_ptr<const Image>> images;
    };
    QOpenGLFunctions_3_3_Core* f_;
    std::map<std::string, StaticBatch> batches_;
    std::map<std::vector<const void*>, TextureArray> arrays_;
};

}  // namespace scene::gl
