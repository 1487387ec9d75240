/*
 * Draws scenes into images without a window. The Impl owns an offscreen surface, a GL context made
 * on it, a framebuffer object kept at the last requested size, and the GLRenderer that draws into
 * it. initialize() must succeed before any drawing. After that, each drawing call makes the
 * context current and binds a framebuffer of the wanted size, then either reads the frame back
 * into a QImage or, in renderFrame, only waits for the GL to finish. renderSceneToImage and
 * openGLAvailable each build a throwaway OffscreenRenderer, so every call makes a new context.
 */
#include "platform/scene/gl/offscreen.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include "platform/scene/gl/gl_frame_plan.h"
#include "platform/scene/gl/surface_format.h"

namespace scene {

struct OffscreenRenderer::Impl {
    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    GLRenderer renderer;
    bool ready = false;

    bool bindTarget(int width, int height);

    // GL objects exist only once initialisation succeeded. The framebuffer and the renderer must
    // be released while the context is current, so teardown is skipped when makeCurrent fails.
    ~Impl() {
        if (ready && context.makeCurrent(&surface)) {
            fbo.reset();
            renderer.releaseResources();
            context.doneCurrent();
        }
    }
};

OffscreenRenderer::OffscreenRenderer() : impl_(std::make_unique<Impl>()) {}
OffscreenRenderer::~OffscreenRenderer() = default;

GLRenderer& OffscreenRenderer::renderer() { return impl_->renderer; }

bool OffscreenRenderer::initialize(std::string* error) {
    if (impl_->ready) return true;
    QSurfaceFormat format = sceneSurfaceFormat();
    impl_->surface.setFormat(format);
    impl_->surface.create();
    impl_->context.setFormat(format);
    if (!impl_->context.create() || !impl_->surface.isValid() || !impl_->context.makeCurrent(&impl_->surface)) {
        if (error) *error = "OpenGL 3.3 is required, but no OpenGL context could be created";
        return false;
    }
    std::string reason;
    // On a failed renderer initialisation, ready stays false, so every later drawing call refuses
    // in bindTarget.
    if (!impl_->renderer.initialize(&reason)) {
        impl_->context.doneCurrent();
        if (error) *error = reason;
        return false;
    }
    impl_->ready = true;
    return true;
}

// The framebuffer is kept while its size matches and replaced on any change: 640×480 then 800×600
// drops the first object. An invalid new one is discarded, so the next call tries again instead of
// binding it.
bool OffscreenRenderer::Impl::bindTarget(int width, int height) {
    if (!ready || width <= 0 || height <= 0 || !context.makeCurrent(&surface)) return false;
    if (!fbo || fbo->width() != width || fbo->height() != height) {
        fbo = std::make_unique<QOpenGLFramebufferObject>(width, height, QOpenGLFramebufferObject::CombinedDepthStencil);
        if (!fbo->isValid()) {
            fbo.reset();
            return false;
        }
    }
    return fbo->bind();
}

bool OffscreenRenderer::renderFrame(int width, int height, double timeSeconds) {
    if (!impl_->bindTarget(width, height)) return false;
    impl_->renderer.render(width, height, Size{double(width), double(height)}, timeSeconds);
    // glFinish returns only once the GPU has drawn the frame, which is what a timing caller
    // measures.
    impl_->context.functions()->glFinish();
    return true;
}

QImage OffscreenRenderer::draw(const FramePlan& plan) {
    if (!impl_->bindTarget(plan.width, plan.height)) return {};
    impl_->renderer.drawFrame(plan);
    // toImage(true) flips GL's bottom-up rows so that row 0 is the top. The framebuffer is
    // released only after the read.
    QImage image = impl_->fbo->toImage(true);
    impl_->fbo->release();
    return image.convertToFormat(QImage::Format_RGBA8888);
}

QImage OffscreenRenderer::render(int width, int height, double timeSeconds) {
    if (!renderFrame(width, height, timeSeconds)) return {};
    QImage image = impl_->fbo->toImage(true);  // top row first, as QImage expects
    impl_->fbo->release();
    return image.convertToFormat(QImage::Format_RGBA8888);
}

QImage renderSceneToImage(ScenePtr scene, NodePtr pointOfView, int width, int height, std::string* error) {
    OffscreenRenderer offscreen;
    if (!offscreen.initialize(error)) return {};
    offscreen.renderer().scene = std::move(scene);
    offscreen.renderer().pointOfView = std::move(pointOfView);
    QImage image = offscreen.render(width, height, 0);
    if (image.isNull() && error) *error = "the image could not be drawn";
    return image;
}

bool openGLAvailable(std::string* reason) {
    OffscreenRenderer probe;
    return probe.initialize(reason);
}

}  // namespace scene
