#pragma once
// The OpenGL surface format scenes are drawn with: 3.3 core, 24-bit depth, 8-bit stencil, no
// window multisampling (the renderer multisamples in its own framebuffer when it should).

#include <QSurfaceFormat>

namespace scene {

QSurfaceFormat sceneSurfaceFormat();

// Makes sceneSurfaceFormat() the application default. Call before creating the QApplication.
void useSceneSurfaceFormatByDefault();

}  // namespace scene
