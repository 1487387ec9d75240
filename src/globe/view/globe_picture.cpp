#include "globe/view/globe_picture.h"

#include "globe/scene_coordinator.h"
#include "platform/scene/gl/offscreen.h"

namespace globe {

QImage renderGlobePicture(const SceneCoordinator& coordinator, QSize pixels, std::string* error)
{
    const auto fail = [error](std::string reason) {
        if (error) *error = std::move(reason);
        return QImage();
    };
    if (pixels.width() < 1 || pixels.height() < 1 || pixels.width() > largestGlobePictureSide ||
        pixels.height() > largestGlobePictureSide) {
        return fail("the picture must be 1 to 8192 pixels on each side");
    }
    scene::OffscreenRenderer offscreen;
    std::string reason;
    if (!offscreen.initialize(&reason)) return fail(reason);
    scene::GLRenderer& renderer = offscreen.renderer();
    renderer.scene = coordinator.scene();
    renderer.pointOfView = coordinator.scene()->cameraNode;
    renderer.forceMultisampling = true;      // 4× even on a software rasteriser
    renderer.geometryCachingEnabled = false;  // one frame: a cached copy would only double the memory
    renderer.animatesScreenText = false;      // the names as they settle, as the window shows them at rest
    // A first small frame uploads the textures: the frame that uploads a material's texture can
    // show another one in its place. A new renderer's first frames advance no particles.
    offscreen.render(64, 64, 0);
    QImage picture = offscreen.render(pixels.width(), pixels.height(), 0);
    if (picture.isNull()) return fail("the graphics driver could not draw a picture of that size");
    return picture;
}

}  // namespace globe
