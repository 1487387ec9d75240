#pragma once
// A frame evaluated from the scene and ready to draw. It holds everything the drawing step needs
// (instance matrices, copies of the materials as they were, shared geometries and images,
// particle sprites) and no reference to anything the scene's thread may change: geometries'
// vertices and images never change, and the plan keeps them alive. So a plan is drawn on the
// rendering thread while the scene is edited on another.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/camera.h"
#include "platform/scene/color.h"
#include "platform/scene/gl/gl_batches.h"
#include "platform/scene/gl/gl_renderer.h"
#include "platform/scene/material.h"
#include "platform/scene/screen_text.h"

namespace scene {

struct FramePlan {
    enum class Kind { mesh, batch };
    // Which triangles of a mesh: all, the simplified mesh for instances a few pixels wide, the
    // eye-facing triangles of a billboard, or a small flat billboard's sprite (gl_sprites.h).
    enum class Detail { full, simplified, facing, sprite };

    struct Draw {
        Kind kind = Kind::mesh;
        std::shared_ptr<const Geometry> geometry;  // a mesh draw's geometry
        std::size_t batch = 0;                     // a batch draw's index in `batches`
        std::shared_ptr<const Material> material;  // as it was when the frame was evaluated
        Detail detail = Detail::full;
        std::size_t firstInstance = 0;  // in instanceData, whole instances
        std::size_t instanceCount = 0;
        int members = 1;                // nodes drawn (a batch's members)
        bool transparent = false;       // drawn without depth writes, after everything opaque
        int renderingOrder = 0;         // its nodes' (Node::renderingOrder)
    };

    struct Batch {
        std::string key;
        std::vector<gl::BatchItem> items;
        std::vector<bool> visible;  // per member after culling; empty when all are
    };

    struct Particles {
        // Per particle: world position, size, colour (8 floats). Most are drawn as points;
        // those too large for a point, or at the eye, as quads.
        std::vector<float> points, quads;
        ImagePtr image;           // the sprite image, or
        std::string imageName;    // a resource the drawing step loads once
    };

    int width = 0, height = 0;  // framebuffer, device pixels
    int samples = 1;
    bool cachingEnabled = true;
    Color background = Color::black();
    bool hasView = false;  // a point of view with a camera: there is something to draw

    Camera camera;
    Size viewSize;
    Matrix4 pointOfViewWorld, viewProjection;
    Vector3 eye, forward, right, up;
    int lightCount = 0;
    Vector3 lightDirection[4], lightColor[4];
    Vector3 ambient;
    bool wireframe = false;

    // In drawing order: by rendering order; within order 0 solid front to back, other opaque,
    // transparent back to front.
    std::vector<Draw> draws;
    std::vector<float> instanceData;  // per instance: model matrix (16), normal matrix (9)
    std::vector<Batch> batches;
    // Plans with equal keys draw the same picture apart from the particles.
    std::uint64_t geometryKey = 0;
    // Points of the drawn content (instance centres and their nearest points), to measure how
    // far a camera motion moves the picture.
    std::vector<Vector3> probes;

    // Texts over the frame (screen_text.h), in view points; drawn after everything else.
    std::vector<ScreenText> texts;
    bool textsAnimating = false;
    double textScale = 1;  // device pixels per view point

    std::vector<Particles> particles;
    // Set for a particle refresh: the frame whose geometry it shows.
    std::shared_ptr<const FramePlan> geometrySource;

    FrameStatistics statistics;  // what evaluation found (culled, simplified)
};

}  // namespace scene
