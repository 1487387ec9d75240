#pragma once
// The OpenGL 3.3 core renderer of a scene. It draws into whatever framebuffer is bound, on the
// thread whose GL context is current.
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
//   skipped; instances a few pixels wide are drawn with a simplified mesh; billboards show only
//   their eye-facing triangles, and flat ones a few dozen pixels wide (the landmark dots) are
//   drawn as one textured quad each (gl_sprites.h; not with multisampling, whose edges a quad's
//   coverage test would not match).
// - Particle systems are drawn as camera-facing sprites: points, or quads where a point
//   cannot be as large.
// - Texts the scene's ScreenTextLayout places (screen_text.h) are drawn last, over everything.
// - Nodes of a higher Node::renderingOrder are drawn after those of a lower one; within an order
//   other than 0 instances go back to front.
// - A frame whose geometry is the same as the last one's (only particles move) is composed
//   over a cached picture of that geometry instead of drawing it again.
// - Multisampling: 4× on hardware GL; on a software rasteriser (llvmpipe, softpipe, swrast)
//   none, unless forceMultisampling is set or AREOLUX_FORCE_MSAA=1 is in the environment.
// - Screen-space ambient occlusion is not drawn (see the implementation's note): the camera keeps
//   its settings for a renderer that can afford it.
//
// A frame has three steps. render() runs them in one call; SceneView runs the first two on its
// rendering thread while the GUI thread waits, and the third while the GUI thread goes on:
//   1. beginFrame: the delegate's per-frame callback (it may change the scene);
//   2. prepareFrame: the scene evaluated into a self-contained plan (culling, batching,
//      instance data, copies of the materials; the particle systems move on), which is also kept
//      for picking; or prepareParticleFrame: only the particles move, over the last plan;
//   3. drawFrame: the plan drawn with GL; it touches no object of the scene.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/scene/renderer.h"
#include "platform/scene/screen_text.h"

namespace scene {

struct FrameStatistics {
    int drawCalls = 0;
    long long triangles = 0;
    int instancesDrawn = 0;
    int instancesCulled = 0;      // outside the view or behind an occluder
    int instancesSimplified = 0;  // drawn with a reduced mesh (simplified, or eye-facing part)
    bool geometryReused = false;  // composed over the cached picture of the last frame's geometry
    double frameSeconds = 0;      // CPU time of the last frame's evaluation and drawing
};

// What the GL context reports about itself, for an about or settings page.
struct GLDescription {
    std::string vendor, renderer, version;
    float maxAnisotropy = 1;  // the largest anisotropic filtering offered; 1 when none is
};

struct FramePlan;  // gl_frame_plan.h
using FramePlanPtr = std::shared_ptr<const FramePlan>;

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

    // --- The steps of a frame (see above) ---

    // Sets the view size and the frame's time and calls the delegate. Returns the time.
    double beginFrame(Size viewSize, double timeSeconds = -1);
    // The scene as it is now, for a framebuffer of the given size (device pixels), at the time
    // of the last beginFrame. Also becomes the frame that picks see. Needs no GL context.
    FramePlanPtr prepareFrame(int framebufferWidth, int framebufferHeight);
    // Only the particle systems move on to `timeSeconds` (< 0: the renderer's clock), shown over
    // the last prepared frame, whose camera they are seen with. Null without a prepared frame.
    FramePlanPtr prepareParticleFrame(double timeSeconds = -1);
    // Draws a plan into the bound framebuffer, whose size must be the plan's.
    void drawFrame(const FramePlan& plan);

    // How far, in device pixels, the content of the last prepared frame moves on screen when the
    // point of view's world transform goes from `from` to `to` (0 without a prepared frame).
    // Call it where prepareFrame is called.
    float pointOfViewShift(const Matrix4& from, const Matrix4& to) const;
    // The point of view's world transform in the last prepared frame (identity without one).
    Matrix4 lastPointOfViewWorld() const;

    // Releases every GL object; call with the context current before the context goes away.
    void releaseResources();

    Size viewSize() const override;
    FrameStatistics lastFrameStatistics() const;
    GLDescription description() const;

    // Picks and projections on the last prepared frame, from any thread; before the first one,
    // on the scene as it is.
    std::vector<HitTestResult> hitTest(Point viewPoint, const HitTestOptions& options = {}) const override;
    Vector3 projectPoint(Vector3 world) const override;
    Vector3 unprojectPoint(Vector3 viewPointAndDepth) const override;

    // The sample count the renderer draws with for the current context and settings (1 = none).
    int effectiveSamples() const;
    bool isSoftwareRasterizer() const;
    // Draw 4× MSAA even on a software rasteriser (the environment AREOLUX_FORCE_MSAA=1 sets it too).
    bool forceMultisampling = false;
    // Optimisations that do not change what is seen; off only to compare pictures in tests.
    // levelOfDetailEnabled covers the reduced meshes and the sprites; geometryCachingEnabled
    // the composition of frames in which only particles move.
    bool cullingEnabled = true;
    bool levelOfDetailEnabled = true;
    bool batchingEnabled = true;
    bool geometryCachingEnabled = true;
    // Particles as points rather than quads (the same squares).
    bool particlePointsEnabled = true;
    // Projected diameter, in device pixels, below which the simplified mesh is drawn.
    float levelOfDetailPixels = 24;
    // Projected diameter, in device pixels, below which a flat billboard is a sprite.
    float spritePixels = 48;
    // Texts fade as their layout says (windows); off for single pictures, which show them as
    // they are once fades have ended (ScreenTextFrame::animated).
    bool animatesScreenText = true;

    // The texts of the last prepared frame as their layout placed them (empty before one, or
    // without a layout), and whether a fade goes on in them. From any thread.
    std::vector<ScreenText> lastScreenTexts() const;
    bool screenTextAnimating() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace scene
