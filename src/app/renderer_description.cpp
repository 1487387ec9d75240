/*
 * Probes the scene renderer by making an offscreen surface and an OpenGL context in the scene's
 * surface format. It reads the driver's vendor, renderer and version strings, then sets up a
 * GLRenderer there to learn whether it works, whether it uses a software rasteriser and its sample
 * count. multisamplingText() turns the result into text.
 */
#include "app/renderer_description.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include "platform/scene/gl/gl_renderer.h"
#include "platform/scene/gl/surface_format.h"

namespace ui {

RendererDescription describeSceneRenderer()
{
    RendererDescription description;
    QOffscreenSurface surface;
    surface.setFormat(scene::sceneSurfaceFormat());
    surface.create();
    QOpenGLContext context;
    context.setFormat(scene::sceneSurfaceFormat());
    // On failure only error is filled; available stays false and the strings stay empty.
    if (!context.create() || !context.makeCurrent(&surface)) {
        description.error = QStringLiteral("No OpenGL context could be made on this display.");
        return description;
    }
    QOpenGLFunctions* f = context.functions();
    const auto text = [f](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(f->glGetString(name));
        return value ? QString::fromUtf8(value) : QString();
    };
    description.vendor = text(GL_VENDOR);
    description.renderer = text(GL_RENDERER);
    description.version = text(GL_VERSION);
    {
        scene::GLRenderer renderer;
        std::string error;
        description.available = renderer.initialize(&error);
        if (description.available) {
            description.softwareRasterizer = renderer.isSoftwareRasterizer();
            description.samples = renderer.effectiveSamples();
            renderer.releaseResources();
        } else {
            description.error = QString::fromStdString(error);
        }
    }
    context.doneCurrent();
    return description;
}

QString multisamplingText(const RendererDescription& description)
{
    // Samples are checked first, so a multisampling software rasteriser still reports, for
    // example, "4× multisampling".
    if (description.samples > 1) return QStringLiteral("%1× multisampling").arg(description.samples);
    if (description.softwareRasterizer) return QStringLiteral("None (software rasteriser: drawn without, for speed)");
    return QStringLiteral("None");
}

}  // namespace ui
