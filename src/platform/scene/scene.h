#pragma once
// A scene: the root of a node graph, its background, its particle systems and a paused flag.
// Subclass it to keep a scene's own references (the globe does).
//
// Threads: one thread edits a scene (the GUI thread for a scene shown in a SceneView). The
// view's rendering thread reads it, and its renderer delegate changes it, only while that thread
// is stopped at a known point (see SceneView), so edits need no lock.
//
// Frames on demand: a view draws when what it shows changes. It finds edits of nodes,
// geometries, materials and particle systems by itself (fingerprint.h); state that lives
// outside the scene and that a renderer delegate turns into scene changes (a camera's velocity,
// a planned turn) asks for a frame with requestFrame().

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/color.h"
#include "platform/scene/math_types.h"
#include "platform/scene/node.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/screen_text.h"

namespace scene {

struct AttachedParticleSystem {
    ParticleSystemPtr system;
    Matrix4 transform;  // the emitter's place in the root's space
};

class Scene {
public:
    Scene();
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const NodePtr& rootNode() const { return root_; }
    Color background = Color::black();
    // While paused, particles and time stand still; frames are still drawn and the renderer's
    // delegate is still called.
    bool paused = false;
    // Places the texts drawn over each frame (screen_text.h); none without one. Set it on the
    // thread that edits the scene; a change is seen by the next frame.
    std::shared_ptr<ScreenTextLayout> screenTextLayout;

    void addParticleSystem(ParticleSystemPtr system, const Matrix4& transform = Matrix4::identity());
    void removeParticleSystem(const ParticleSystemPtr& system);
    void removeAllParticleSystems() { particleSystems_.clear(); }
    const std::vector<AttachedParticleSystem>& particleSystems() const { return particleSystems_; }

    // Asks every view showing this scene for a new frame, in which the renderer delegate runs.
    // Call it on the thread that edits the scene or from the delegate; a view takes the request
    // up before its thread next waits for events.
    void requestFrame() { frameRequests_.fetch_add(1, std::memory_order_relaxed); }
    std::uint64_t frameRequestCount() const { return frameRequests_.load(std::memory_order_relaxed); }

private:
    std::atomic<std::uint64_t> frameRequests_{0};
    NodePtr root_;
    std::vector<AttachedParticleSystem> particleSystems_;
};

using ScenePtr = std::shared_ptr<Scene>;

}  // namespace scene
