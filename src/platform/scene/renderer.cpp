/*
 * Holds the API-independent part of a renderer: the handle that outlives it, plus hit testing and
 * projection through the point of view's camera.
 */
#include "platform/scene/renderer.h"

#include "platform/scene/vector_math.h"

namespace scene {

RendererDelegate::~RendererDelegate() = default;
Renderer::Renderer() : handle_(new RendererHandle(*this)) {}

// This covers renderers that did not retire the handle in their own destructor; retire takes the
// handle's lock, so it waits for a use in progress to end.
Renderer::~Renderer() { retireHandle(); }

void Renderer::retireHandle() { handle_->retire(); }

bool RendererHandle::expired() const {
    const std::lock_guard lock(mutex_);
    return renderer_ == nullptr;
}

void RendererHandle::retire() {
    const std::lock_guard lock(mutex_);
    renderer_ = nullptr;
}

std::vector<HitTestResult> Renderer::hitTest(Point viewPoint, const HitTestOptions& options) const {
    // No scene, point of view or camera means nothing to pick.
    if (!scene || !pointOfView || !pointOfView->camera) return {};
    return scene::hitTest(*scene, pointOfView.get(), viewSize(), viewPoint, options);
}

Vector3 Renderer::projectPoint(Vector3 world) const {
    if (!pointOfView || !pointOfView->camera) return {};
    return scene::projectPoint(*pointOfView->camera, presentedWorldTransform(*pointOfView, pointOfView.get()), viewSize(), world);
}

Vector3 Renderer::unprojectPoint(Vector3 p) const {
    if (!pointOfView || !pointOfView->camera) return {};
    return scene::unprojectPoint(*pointOfView->camera, presentedWorldTransform(*pointOfView, pointOfView.get()), viewSize(), p);
}

}  // namespace scene
