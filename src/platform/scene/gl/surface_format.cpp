/*
 * Builds the OpenGL 3.3 core surface format with a 24-bit depth buffer and an 8-bit stencil
 * buffer, and can install it as Qt's application-wide default.
 */
#include "platform/scene/gl/surface_format.h"

namespace scene {

QSurfaceFormat sceneSurfaceFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSamples(0);
    return format;
}

void useSceneSurfaceFormatByDefault() { QSurfaceFormat::setDefaultFormat(sceneSurfaceFormat()); }

}  // namespace scene
