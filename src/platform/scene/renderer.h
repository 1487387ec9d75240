#pragma once
// What every renderer of a scene offers, independent of the graphics API: the scene and point of
// view it shows, the per-frame delegate, display options and hit testing. The OpenGL renderer
// (platform/scene/gl/gl_renderer.h) implements it; SceneView hosts one in a widget.

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/scene/hit_test.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace scene {

class Renderer;

// Called once per frame, before the frame is evaluated, on the thread that draws: SceneView's
// rendering thread, while the thread that edits the scene waits, so the delegate may change the
// scene (move the camera, change looks). It must not wait for that thread in turn. `time` is
// seconds since the renderer started.
class RendererDelegate {
public:
    virtual ~RendererDelegate();
    virtual void updateAtTime(Renderer& renderer, double time) = 0;
};

// A renderer as others keep it across frames and threads: shared, and empty once the renderer
// is destroyed, so a holder never reaches a destroyed renderer and nobody releases it by hand.
// Reading through `use` keeps the renderer from being destroyed during the call.
class RendererHandle {
public:
    // Calls `read(renderer)` while the renderer exists; false, without calling, once it is gone.
    template <class Read>
    bool use(Read&& read) const {
        const std::lock_guard lock(mutex_);
        if (renderer_ == nullptr) return false;
        read(*renderer_);
        return true;
    }
    bool expired() const;

private:
    friend class Renderer;  // the only maker of handles, one for each renderer
    explicit RendererHandle(const Renderer& renderer) : renderer_(&renderer) {}
    void retire();

    mutable std::mutex mutex_;
    const Renderer* renderer_;
};

enum DebugOptions : unsigned {
    debugNone = 0,
    debugShowBoundingBoxes = 1u << 0,
    debugShowWireframe = 1u << 1,
};

enum class AntialiasingMode { none, multisampling2X, multisampling4X };

class Renderer {
public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // This renderer as a handle to keep: it empties when the renderer is destroyed.
    std::shared_ptr<const RendererHandle> handle() const { return handle_; }

    ScenePtr scene;
    // The node whose camera the scene is seen through. Without one nothing is drawn.
    NodePtr pointOfView;
    // Not owned; must outlive the renderer or be reset to null first.
    RendererDelegate* delegate = nullptr;

    // An overlay line with frames per second, draw calls and triangles.
    std::atomic<bool> showsStatistics{false};
    std::atomic<unsigned> debugOptions{debugNone};
    int preferredFramesPerSecond = 60;
    // What the view asks for; see the implementation for what a software rasteriser gets.
    AntialiasingMode antialiasingMode = AntialiasingMode::multisampling4X;
    // There is no built-in camera control: the application moves the point of view.
    static constexpr bool allowsCameraControl = false;

    // The size of the drawn view in the units of hit-test points (logical pixels).
    virtual Size viewSize() const = 0;

    // Nodes under a view point (origin top left, y down), nearest first. Here: the scene as it is
    // now, for renderers used on the thread that edits the scene. The GL renderer answers from
    // the frame it evaluated last instead, from any thread (what the user sees is what is picked).
    virtual std::vector<HitTestResult> hitTest(Point viewPoint, const HitTestOptions& options = {}) const;
    // World point to view point with depth in z (0 near … 1 far), and back; the same camera as
    // hitTest.
    virtual Vector3 projectPoint(Vector3 world) const;
    virtual Vector3 unprojectPoint(Vector3 viewPointAndDepth) const;

protected:
    // Empties the handle, waiting for a holder's `use` to end. A renderer that other threads read
    // calls this first in its destructor, before its own members go; the base calls it anyway.
    void retireHandle();

private:
    std::shared_ptr<RendererHandle> handle_;
};

}  // namespace scene
