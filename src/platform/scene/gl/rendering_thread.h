#pragma once
// The thread a SceneView draws on: its own OpenGL context and framebuffer, a GLRenderer's
// frames evaluated while the GUI thread waits and drawn while it goes on, and each finished
// picture handed to the GUI thread.
//
// A frame:
//   1. The GUI thread calls sync() with an evaluation step. It runs here while the GUI thread
//      waits (so it may read and change the scene, and call the renderer delegate, without
//      locks) and returns the plan to draw, or null when nothing needs drawing.
//   2. sync() returns; the GUI thread goes on with its events while this thread draws the plan
//      and reads the picture back.
//   3. The picture goes into the thread's mailbox and a FrameReadyEvent tells the receiver (on
//      the GUI thread), which takes it with takeFrame(). It is posted once the thread is idle
//      again, so a sync() made on its arrival finds it ready.
// The next sync() must wait for that event: a frame is drawn at a time.
//
// Everything that crosses between the threads (the evaluation step, the picture, how the start
// went) is passed under the thread's own mutex; the events only announce it. Qt's event queue
// synchronises with locks the thread sanitizer cannot see, so data carried inside an event
// would look raced, and a real race next to it would hide among the false ones.

#include <QEvent>
#include <QImage>
#include <QString>
#include <QThread>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/scene/gl/gl_renderer.h"

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

namespace scene {

// A picture is waiting in the mailbox (RenderingThread::takeFrame).
class FrameReadyEvent : public QEvent {
public:
    static QEvent::Type eventType();
    FrameReadyEvent();
};

// The thread has become ready to draw, or has failed to start (RenderingThread::startState).
class RenderingStateEvent : public QEvent {
public:
    static QEvent::Type eventType();
    RenderingStateEvent();
};

// A finished picture: device pixels, top row first, its device pixel ratio set; null when the
// frame could not be drawn (no framebuffer of that size), and then the old picture stays.
struct FinishedFrame {
    QImage picture;
    FrameStatistics statistics;
};

class RenderingThread : public QThread {
public:
    // `renderer` is initialised and used on this thread only; it and `receiver` must outlive it.
    RenderingThread(GLRenderer& renderer, QObject* receiver);
    ~RenderingThread() override;

    // Creates the context (call on the GUI thread) and starts the thread, which makes it current
    // and initialises the renderer; a RenderingStateEvent tells when that is decided. Does
    // nothing while the thread starts or runs; after a failed start it tries again.
    void begin();

    enum class Start { notStarted, starting, ready, failed };
    Start startState() const;
    // Why the last start failed (one line); empty unless startState() is failed.
    QString startError() const;

    enum class Outcome { notReady, nothingToDraw, drawing };
    // Step 1 of a frame (see above). notReady: the thread is still starting, has failed or is
    // still drawing the frame before, and `evaluate` did not run.
    Outcome sync(const std::function<FramePlanPtr()>& evaluate);

    // The picture drawn last, once; none when it was taken already.
    std::optional<FinishedFrame> takeFrame();

    // Stops the thread after the frame it draws, releasing the renderer's GL objects.
    void end();

protected:
    void run() override;
    // Makes the renderer ready on this thread, its context current; false with the reason.
    virtual bool prepare(std::string* reason);

private:
    // Evaluates and draws frames until the thread is ended.
    void drawFrames();
    // Draws and reads back (on this thread).
    FinishedFrame draw(const FramePlan& plan);
    void fail(QString reason);  // under mutex_

    GLRenderer& renderer_;
    QObject* receiver_;
    std::unique_ptr<QOffscreenSurface> surface_;  // made and destroyed on the GUI thread
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer_;  // this thread's
    QOpenGLContext* context_ = nullptr;                      // this thread's, while it runs
    QImage pictures_[2];  // read back into in turn: the GUI thread shows the other one
    int nextPicture_ = 0;

    enum class State { notStarted, starting, idle, evaluating, drawing, failed, ending };
    mutable std::mutex mutex_;
    // Guarded by mutex_:
    std::condition_variable wake_;
    State state_ = State::notStarted;
    QOpenGLContext* handedContext_ = nullptr;  // made on the GUI thread, taken by run()
    QOffscreenSurface* handedSurface_ = nullptr;
    QString error_;
    std::function<FramePlanPtr()> work_;
    bool workDone_ = false;
    Outcome outcome_ = Outcome::notReady;
    std::optional<FinishedFrame> finished_;
};

}  // namespace scene
