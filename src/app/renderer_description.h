#pragma once
// What the globe's renderer runs on, for the Settings window: the OpenGL implementation a scene
// context gets on this display and the multisampling the renderer draws with there.

#include <QString>

namespace ui {

struct RendererDescription {
    bool available = false;  // an OpenGL 3.3 core context could be made and the renderer set up
    QString error;           // why not, when unavailable
    QString vendor;          // GL_VENDOR
    QString renderer;        // GL_RENDERER
    QString version;         // GL_VERSION
    bool softwareRasterizer = false;
    int samples = 1;         // 1: no multisampling
};

// Makes a context in the scene's surface format, sets a renderer up in it and asks. Needs a
// QGuiApplication; takes a few tens of milliseconds (shader compilation).
RendererDescription describeSceneRenderer();

// "4× multisampling", or "none (software rasteriser)" and the like.
QString multisamplingText(const RendererDescription& description);

}  // namespace ui
