#pragma once
// A widget that shows a scene through a GL renderer, redrawing at the renderer's preferred frame
// rate. It has no built-in camera control: the application moves the point of view (from the
// renderer delegate's updateAtTime) and handles the input events itself.

#include <QOpenGLWidget>
#include <QTimer>

#include <memory>

#include "platform/scene/gl/gl_renderer.h"

namespace scene {

class SceneView : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit SceneView(QWidget* parent = nullptr);
    ~SceneView() override;

    GLRenderer& renderer() { return renderer_; }
    const GLRenderer& renderer() const { return renderer_; }

    void setScene(ScenePtr scene) { renderer_.scene = std::move(scene); update(); }
    void setPointOfView(NodePtr node) { renderer_.pointOfView = std::move(node); update(); }
    void setDelegate(RendererDelegate* delegate) { renderer_.delegate = delegate; }
    void setPreferredFramesPerSecond(int fps);
    // Chooses the widget's sample count; takes effect before the widget is first shown.
    void setAntialiasingMode(AntialiasingMode mode);
    // Starts or stops the frame timer (a stopped view still redraws when asked to).
    void setPlaying(bool playing);

    // Empty until initialisation failed; then the one-line reason (no OpenGL 3.3).
    QString glError() const { return glError_; }

signals:
    // Emitted once when the context cannot run the renderer.
    void openGLUnavailable(const QString& reason);

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void cleanup();

    GLRenderer renderer_;
    QTimer timer_;
    QString glError_;
};

}  // namespace scene
