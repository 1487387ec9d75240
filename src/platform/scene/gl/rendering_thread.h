#pragma once
// The thread a SceneView draws on: its own OpenGL context and framebuffer, a GLRenderer's
// frames evaluated while the GUI thread waits and drawn while it goes on, and each finished
// picture handed to the GUI thread as an event.
//
// A frame:
//   1. The GUI thread calls sync() with an evaluation step. It runs here while the GUI thread
//      waits (so it may read and change the scene, and call the renderer delegate, without
//      locks) and returns the plan to draw, or null when nothing needs drawing.
//   2. sync() returns; the GUI thread goes on with its events while this thread draws the plan
//      and reads the picture back.
//   3. A FramePictureEvent with the picture arrives at the receiver (on the GUI thread); it is
//      posted once the thread is idle again, so a sync() made on its arrival finds it ready.
// The next sync() must wait for that event: a frame is drawn at a time.

#include <QEvent>
#include <QImage>
#include <QString>
#include <QThread>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/scene/gl/gl_renderer.h"

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

namespace scene {

// A finished picture, device pixels, top row first, its device pixel ratio set.
class FramePictureEvent : public QEvent {
public:
    static QEvent::Type eventType();
    FramePictureEvent(QImage picture, FrameStatistics statistics);

    QImage picture;
    FrameStatistics statistics;
};

// The thread is ready to draw, or cannot draw at all (then `error` says why).
class RenderingStateEvent : public QEvent {
public:
    static QEvent::Type eventType();
    explicit RenderingStateEvent(QString error);

    QString error;  // empty: ready
};

class RenderingThread : public QThread {
public:
    // `renderer` is initialised and used on this thread only; it and `receiver` must outlive it.
    RenderingThread(GLRenderer& renderer, QObject* receiver);
    ~RenderingThread() override;

    // Creates the context (call on the GUI thread) and starts the thread, which makes it current
    // and initialises the renderer; a RenderingStateEvent tells how that went.
    void begin();

    enum class Outcome { notReady, nothingToDraw, drawing };
    // Step 1 of a frame (see above). notReady: the thread is still starting, has failed or is
    // still drawing the frame before, and `evaluate` did not run.
    Outcome sync(const std::function<FramePlanPtr()>& evaluate);

    // Stops the thread after the frame it draws, releasing the renderer's GL objects.
    void end();

protected:
    void run() override;

private:
    // Draws and reads back; the event to post (a null picture when the target could not be made).
    FramePictureEvent* draw(const FramePlan& plan);
    void report(QString error);

    GLRenderer& renderer_;
    QObject* receiver_;
    std::unique_ptr<QOffscreenSurface> surface_;  // made and destroyed on the GUI thread
    QOpenGLContext* context_ = nullptr;           // made on the GUI thread, lives and dies here
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer_;
    QImage pictures_[2];  // read back into in turn: the GUI thread shows the other one
    int nextPicture_ = 0;

    enum class State { starting, idle, evaluating, drawing, failed, ending };
    std::mutex mutex_;
    std::condition_variable wake_;
    State state_ = State::starting;
    std::function<FramePlanPtr()> work_;
    bool workDone_ = false;
    Outcome outcome_ = Outcome::notReady;
};

}  // namespace scene
