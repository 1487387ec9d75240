#pragma once
// Drawing a scene into an image without a window, for tests, snapshots and tools. Needs a
// display connection (or an offscreen Qt platform) and OpenGL 3.3; a QGuiApplication must exist.

#include <QImage>

#include <memory>
#include <optional>
#include <string>

#include "platform/scene/gl/gl_renderer.h"

namespace scene {

class OffscreenRenderer {
public:
    OffscreenRenderer();
    ~OffscreenRenderer();

    // False with a one-line reason when no OpenGL 3.3 context can be made.
    bool initialize(std::string* error = nullptr);

    // The renderer, to set the scene, point of view, delegate and options.
    GLRenderer& renderer();

    // Draws one frame of the given size (device pixels = logical pixels) and reads it back. A null
    // image when not initialised or the size is not positive. `timeSeconds` as in GLRenderer.
    QImage render(int width, int height, double timeSeconds = -1);
    // Draws one frame and waits until the GL has finished it, without reading it back (for
    // timing). False when not initialised or the size is not positive.
    bool renderFrame(int width, int height, double timeSeconds = -1);
    // Draws a plan the renderer prepared (GLRenderer::prepareFrame or prepareParticleFrame) and
    // reads it back; a null image when not initialised.
    QImage draw(const FramePlan& plan);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// True when an OpenGL 3.3 context can be made; otherwise false with a one-line reason. Programs
// call it at start-up to say so and exit instead of failing later.
bool openGLAvailable(std::string* reason = nullptr);

// One-shot convenience: a new context, one frame, the image (null with `error` set on failure).
QImage renderSceneToImage(ScenePtr scene, NodePtr pointOfView, int width, int height, std::string* error = nullptr);

}  // namespace scene
