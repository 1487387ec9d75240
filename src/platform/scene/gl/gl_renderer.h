#pragma once
// The OpenGL 3.3 core renderer of a scene. It draws into whatever framebuffer is bound when
// render() is called, on the thread whose GL context is current.
//
// How it draws:
// - Blinn/Phong lighting with specular, tangent-space normal maps (tangents derived from the
//   texture coordinates), constant materials, double-sided materials and sRGB-correct output.
// - Opaque geometry first, then transparent geometry back to front.
// - Nodes sharing a geometry and its material list are drawn in one instanced call; billboard
//   constraints are applied per instance. Four or more single-use geometries whose materials
//   differ only in their diffuse image (label bands) are merged into one static batch with a
//   texture array and drawn in one call.
// - Instances outside the view or completely behind an opaque convex occluder (the planet) are
//   skipped; instances a few pixels wide are drawn with a simplified mesh.
// - Particle systems are drawn as camera-facing sprites.
// - Multisampling: 4× on hardware GL; on a software rasteriser (llvmpipe, softpipe, swrast)
//   none, unless forceMultisampling is set or AREOLUX_FORCE_MSAA=1 is in the environment.
// - Screen-space ambient occlusion is not drawn (see the implementation's note): the camera keeps
//   its settings for a renderer that can afford it.

#include <memory>
#include <string>

#include "platform/scene/renderer.h"

namespace scene {

struct FrameStatistics {
    int drawCalls = 0;
    long long triangles = 0;
    int instancesDrawn = 0;
    int instancesCulled = 0;     // outside the view or behind an occluder
    int instancesSimplified = 0; // drawn with a reduced mesh (simplified, or eye-facing part)
    double frameSeconds = 0;     // CPU time of the last render() call
};

class GLRenderer final : public Renderer {
public:
    GLRenderer();
    ~GLRenderer() override;

    // Checks the current context and compiles the shaders. False (with a reason) when the
    // context is not OpenGL 3.3 core or newer; the renderer then draws nothing.
    bool initialize(std::string* error = nullptr);
    bool isInitialized() const;

    // Draws one frame of `scene` through `pointOfView` into the bound framebuffer, whose size in
    // device pixels is given; `viewSize` (logical pixels) is what hit tests use. Calls the
    // delegate first, then advances the particle systems by the elapsed time unless paused.
    // `timeSeconds` < 0 takes the time from the renderer's own clock.
    void render(int framebufferWidth, int framebufferHeight, Size viewSize, double timeSeconds = -1);

    // Releases every GL object; call with the context current before the context goes away.
    void releaseResources();

    Size viewSize() const override { return viewSize_; }
    const FrameStatistics& lastFrameStatistics() const;

    // The sample count the renderer draws with for the current context and settings (1 = none).
    int effectiveSamples() const;
    bool isSoftwareRasterizer() const;
    // Draw 4× MSAA even on a software rasteriser (the environment AREOLUX_FORCE_MSAA=1 sets it too).
    bool forceMultisampling = false;
    // Optimisations that do not change what is seen; off only to compare pictures in tests.
    // levelOfDetailEnabled covers both reduced meshes.
    bool cullingEnabled = true;
    bool levelOfDetailEnabled = true;
    bool batchingEnabled = true;
    // Projected diameter, in device pixels, below which the simplified mesh is drawn.
    float levelOfDetailPixels = 24;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Size viewSize_;
};

}  // namespace scene
