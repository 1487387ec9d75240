#include "platform/scene/renderer.h"

#include "platform/scene/vector_math.h"

namespace scene {

RendererDelegate::~RendererDelegate() = default;
Renderer::~Renderer() = default;

std::vector<HitTestResult> Renderer::hitTest(Point viewPoint, const HitTestOptions& options) const {
    if (!scene || !pointOfView || !pointOfView->camera) return {};
    return scene::hitTest(*scene, pointOfView.get(), viewSize(), viewPoint, options);
}

Vector3 Renderer::projectPoint(Vector3 world) const {
    if (!pointOfView || !pointOfView->camera) return {};
    return scene::projectPoint(*pointOfView->camera, presentedWorldTransform(*pointOfView, pointOfView.get()), viewSize(), world);
}

Vector3 Renderer::unprojectPoint(Vector3 p) const {
    if (!pointOfView || !pointOfView->camera) return {};
    Size size = viewSize();
    Matrix4 povWorld = presentedWorldTransform(*pointOfView, pointOfView.get());
    double aspect = size.height > 0 ? size.width / size.height : 1;
    Matrix4 inv = inverse(inverse(povWorld) * pointOfView->camera->projectionTransform(aspect));
    float nx = size.width > 0 ? static_cast<float>(2 * p.x / size.width - 1) : 0;
    float ny = size.height > 0 ? static_cast<float>(1 - 2 * p.y / size.height) : 0;
    return transformPoint(inv, {nx, ny, 2 * p.z - 1});
}

}  // namespace scene
