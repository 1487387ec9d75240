#include "platform/scene/gl/scene_view.h"

#include <QOpenGLContext>
#include <QPainter>

#include <iostream>

#include "platform/scene/gl/surface_format.h"

namespace scene {

SceneView::SceneView(QWidget* parent) : QOpenGLWidget(parent) {
    setFormat(sceneSurfaceFormat());
    setFocusPolicy(Qt::StrongFocus);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    setPreferredFramesPerSecond(renderer_.preferredFramesPerSecond);
    timer_.start();
}

SceneView::~SceneView() {
    timer_.stop();
    cleanup();
    // The base class destroys the context after this object's members are gone: the teardown
    // signal must not reach cleanup() then.
    if (context()) disconnect(context(), nullptr, this, nullptr);
}

void SceneView::setPreferredFramesPerSecond(int fps) {
    renderer_.preferredFramesPerSecond = fps > 0 ? fps : 60;
    timer_.setInterval(1000 / renderer_.preferredFramesPerSecond);
}

void SceneView::setAntialiasingMode(AntialiasingMode mode) { renderer_.antialiasingMode = mode; }

void SceneView::setPlaying(bool playing) {
    if (playing) timer_.start();
    else timer_.stop();
}

void SceneView::cleanup() {
    if (!context() || !renderer_.isInitialized()) return;
    makeCurrent();
    renderer_.releaseResources();
    doneCurrent();
}

void SceneView::initializeGL() {
    std::string reason;
    if (!renderer_.initialize(&reason)) {
        glError_ = QString::fromStdString(reason);
        std::cerr << "Areolux: " << reason << "\n";
        timer_.stop();
        emit openGLUnavailable(glError_);
        return;
    }
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &SceneView::cleanup, Qt::DirectConnection);
}

void SceneView::paintGL() {
    if (!renderer_.isInitialized()) return;
    const qreal ratio = devicePixelRatioF();
    renderer_.render(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio), Size{double(width()), double(height())});
    if (renderer_.showsStatistics) {
        const FrameStatistics& s = renderer_.lastFrameStatistics();
        QPainter painter(this);
        painter.setPen(Qt::white);
        painter.fillRect(QRect(0, height() - 20, width(), 20), QColor(0, 0, 0, 140));
        painter.drawText(QRect(6, height() - 20, width() - 12, 20), Qt::AlignVCenter | Qt::AlignLeft,
                         QStringLiteral("%1 ms  ·  %2 draw calls  ·  %3 triangles  ·  %4 culled")
                             .arg(s.frameSeconds * 1000, 0, 'f', 1)
                             .arg(s.drawCalls)
                             .arg(s.triangles)
                             .arg(s.instancesCulled));
    }
}

}  // namespace scene
