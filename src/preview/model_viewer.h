#pragma once
// The model viewer: a model shown with the scene layer's SceneView, turned by dragging (or the
// arrow keys), zoomed by the wheel, a pinch or + and −, and reset by a double click (or Home).
//
// The camera is placed from the renderer's per-frame callback, on whatever thread draws; input
// changes the orbit under a lock and asks the view for a frame.

#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "preview/model_orbit.h"
#include "preview/model_scene.h"
#include "preview/preview_content.h"
#include "platform/scene/renderer.h"

namespace scene {
class SceneView;
}

namespace preview {

class ModelViewer : public QWidget, private scene::RendererDelegate {
    Q_OBJECT
public:
    // Degrees the model turns per point dragged.
    static constexpr float kDegreesPerPoint = 0.4f;

    // An empty viewer (the backdrop alone) until a model is shown: created before the model is
    // read, the window holds its OpenGL view from the start instead of being rebuilt for it.
    explicit ModelViewer(QWidget* parent = nullptr);
    ~ModelViewer() override;

    // Shows the model, framed, from the initial angle.
    void showModel(const ModelContent& content);
    bool hasModel() const;

    scene::SceneView* sceneView() const { return view_; }
    ModelScene modelScene() const;
    ModelOrbit orbit() const;

    void turn(float yawDegrees, float pitchDegrees);
    void zoomBy(float factor);
    void resetView();

    QSize sizeHint() const override { return {960, 680}; }

signals:
    // The scene view cannot draw (no OpenGL 3.3); the viewer shows why instead.
    void openGLUnavailable(const QString& reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateAtTime(scene::Renderer& renderer, double time) override;
    void changeOrbit(const std::function<void(ModelOrbit&)>& change);
    bool keyPressed(QKeyEvent* event);
    void showUnavailable(const QString& reason);

    scene::SceneView* view_ = nullptr;
    // Read where the view draws, written on the interface thread.
    mutable std::mutex mutex_;
    ModelScene modelScene_;
    ModelOrbit orbit_;
    bool hasModel_ = false;
    std::optional<QPointF> dragFrom_;
};

// "26.8 m wide × 18.4 m high × 22.4 m deep · 57,120 triangles"
QString modelSummary(const usd::UsdModel& model);
// A length for people: metres with a sensible number of digits, or cm or mm when small.
QString lengthText(double meters);

}  // namespace preview
