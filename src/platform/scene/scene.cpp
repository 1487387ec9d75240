/*
 * Keeps a root node named "root" and the attached particle systems in the order they were added.
 */
#include "platform/scene/scene.h"

#include <algorithm>

namespace scene {

Scene::Scene() : root_(std::make_shared<Node>()) { root_->name = "root"; }

Scene::~Scene() = default;

ScreenTextLayout::~ScreenTextLayout() = default;

void Scene::addParticleSystem(ParticleSystemPtr system, const Matrix4& transform) {
    // Null is ignored; there is no duplicate check, so one system can be attached twice.
    if (!system) return;
    particleSystems_.push_back({std::move(system), transform});
}

void Scene::removeParticleSystem(const ParticleSystemPtr& system) {
    // Drops every attachment of this system and keeps the others in order.
    particleSystems_.erase(std::remove_if(particleSystems_.begin(), particleSystems_.end(),
                                          [&](const AttachedParticleSystem& a) { return a.system == system; }),
                           particleSystems_.end());
}

}  // namespace scene
