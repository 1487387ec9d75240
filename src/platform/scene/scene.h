#pragma once
// A scene: the root of a node graph, its background, its particle systems and a paused flag.
// Subclass it to keep a scene's own references (the globe does).

#include <memory>
#include <vector>

#include "platform/scene/color.h"
#include "platform/scene/math_types.h"
#include "platform/scene/node.h"
#include "platform/scene/particle_system.h"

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

    void addParticleSystem(ParticleSystemPtr system, const Matrix4& transform = Matrix4::identity());
    void removeParticleSystem(const ParticleSystemPtr& system);
    void removeAllParticleSystems() { particleSystems_.clear(); }
    const std::vector<AttachedParticleSystem>& particleSystems() const { return particleSystems_; }

private:
    NodePtr root_;
    std::vector<AttachedParticleSystem> particleSystems_;
};

using ScenePtr = std::shared_ptr<Scene>;

}  // namespace scene
