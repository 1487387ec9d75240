/*
 * Runs a GLRenderer on its own thread, under a state machine guarded by mutex_ and wake_. begin()
 * makes the context on the GUI thread and hands it over; run() takes it, initialises the renderer
 * and enters drawFrames(). drawFrames() waits for work from sync(), runs it while the caller
 * blocks, then draws the plan and leaves the picture in finished_. States move notStarted →
 * starting → idle → evaluating → drawing → idle, and end() or a failure can cut in at any point.
 * Events posted to the receiver only announce changes; the data itself is read under the lock.
 */
#include "platform/scene/gl/rendering_thread.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <string>
#include <utility>

#include "platform/scene/gl/gl_frame_plan.h"
#include "platform/scene/gl/surface_format.h"

namespace scene {

// The function-local static registers the type once, so every event of this class shares one id.
QEvent::Type FrameReadyEvent::eventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

FrameReadyEvent::FrameReadyEvent() : QEvent(eventType()) {}

QEvent::Type RenderingStateEvent::eventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

RenderingStateEvent::RenderingStateEvent() : QEvent(eventType()) {}

RenderingThread::RenderingThread(GLRenderer& renderer, QObject* receiver) : renderer_(renderer), receiver_(receiver) {
    setObjectName(QStringLiteral("Scene rendering"));
}

RenderingThread::~RenderingThread() { end(); }

void RenderingThread::begin() {
    {
        std::lock_guard lock(mutex_);
        // A start is attempted only from notStarted or failed; any other state makes the call do
        // nothing.
        if (state_ != State::notStarted && state_ != State::failed) return;
    }
    wait();  // the thread of a failed start may still be finishing
    surface_ = std::make_unique<QOffscreenSurface>();
    surface_->setFormat(sceneSurfaceFormat());
    surface_->create();
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(sceneSurfaceFormat());
    // A creation failure is recorded as failed under the lock before the event is posted, so the
    // receiver reads the reason through startError().
    if (!context->create() || !surface_->isValid()) {
        {
            std::lock_guard lock(mutex_);
            fail(QStringLiteral("OpenGL 3.3 is required, but no OpenGL context could be created"));
        }
        QCoreApplication::postEvent(receiver_, new RenderingStateEvent);
        return;
    }
    // The context is moved before start() so that run() can make it current on the new thread.
    // handedContext_ owns it until run() takes it, and end() deletes it if run() never did.
    context->moveToThread(this);
    {
        std::lock_guard lock(mutex_);
        state_ = State::starting;
        error_.clear();
        handedContext_ = context.release();
        handedSurface_ = surface_.get();
    }
    start();
}

RenderingThread::Start RenderingThread::startState() const {
    std::lock_guard lock(mutex_);
    switch (state_) {
    case State::notStarted:
    case State::ending: return Start::notStarted;
    case State::starting: return Start::starting;
    case State::failed: return Start::failed;
    default: return Start::ready;
    }
}

QString RenderingThread::startError() const {
    std::lock_guard lock(mutex_);
    return state_ == State::failed ? error_ : QString();
}

void RenderingThread::fail(QString reason) {
    state_ = State::failed;
    error_ = std::move(reason);
    wake_.notify_all();
}

void RenderingThread::end() {
    {
        std::lock_guard lock(mutex_);
        // failed and notStarted are kept so that startState() still reports them. Any other state
        // becomes ending, which both drawFrames() and a blocked sync() take as the signal to stop.
        if (state_ != State::failed && state_ != State::notStarted) state_ = State::ending;
        wake_.notify_all();
    }
    wait();
    {
        std::lock_guard lock(mutex_);
        delete std::exchange(handedContext_, nullptr);  // handed over but never taken up
        handedSurface_ = nullptr;
    }
    surface_.reset();
}

// Work is handed over only when the thread is idle. The caller then blocks until drawFrames() sets
// workDone_; ending or failed also wake it, with the outcome notReady. For example, a returned
// plan leaves the state at drawing, so a second sync() before that frame finishes returns
// notReady.
RenderingThread::Outcome RenderingThread::sync(const std::function<FramePlanPtr()>& evaluate) {
    std::unique_lock lock(mutex_);
    if (state_ != State::idle) return Outcome::notReady;
    work_ = evaluate;
    workDone_ = false;
    state_ = State::evaluating;
    wake_.notify_all();
    wake_.wait(lock, [this] { return workDone_ || state_ == State::ending || state_ == State::failed; });
    return workDone_ ? outcome_ : Outcome::notReady;
}

std::optional<FinishedFrame> RenderingThread::takeFrame() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, std::nullopt);
}

void RenderingThread::run() {
    QOffscreenSurface* surface = nullptr;
    {
        std::lock_guard lock(mutex_);
        // The handed context is taken under the lock. From here context_ owns it, and it is
        // deleted at the end of run() whatever happens.
        context_ = std::exchange(handedContext_, nullptr);
        surface = handedSurface_;
    }
    std::string reason;
    bool ready = context_ && context_->makeCurrent(surface);
    if (!ready) reason = "the OpenGL context cannot be used for drawing";
    else ready = prepare(&reason);
    if (ready) {
        {
            std::lock_guard lock(mutex_);
            // Only starting becomes idle. If end() set ending meanwhile, the state stays ending
            // and drawFrames() returns at once.
            if (state_ == State::starting) state_ = State::idle;
        }
        QCoreApplication::postEvent(receiver_, new RenderingStateEvent);
        drawFrames();
        // The framebuffer and the renderer's GL objects are released before doneCurrent, while the
        // context is still current on this thread.
        framebuffer_.reset();
        renderer_.releaseResources();
    }
    if (context_) context_->doneCurrent();
    delete context_;
    context_ = nullptr;
    // The last word under the lock, after everything this thread touched: the GUI thread's
    // next begin() or end() locks after wait(), so what happened here comes before it also for
    // the thread sanitizer (which does not see through QThread::wait()).
    std::lock_guard lock(mutex_);
    if (!ready) {
        fail(QString::fromStdString(reason));
        QCoreApplication::postEvent(receiver_, new RenderingStateEvent);
    }
}

void RenderingThread::drawFrames() {
    for (;;) {
        std::function<FramePlanPtr()> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return state_ == State::evaluating || state_ == State::ending; });
            if (state_ == State::ending) return;
            // work_ is moved out under the lock and run outside it, so the sync() caller stays
            // blocked on the condition variable rather than on the mutex.
            work = std::move(work_);
        }
        FramePlanPtr plan = work();
        {
            std::lock_guard lock(mutex_);
            outcome_ = plan ? Outcome::drawing : Outcome::nothingToDraw;
            workDone_ = true;
            // Only an evaluating state moves on; an ending set meanwhile is kept for the next
            // wait. A null plan goes straight back to idle with nothing drawn.
            if (state_ == State::evaluating) state_ = plan ? State::drawing : State::idle;
            wake_.notify_all();
        }
        if (!plan) continue;
        FinishedFrame frame = draw(*plan);
        plan.reset();  // the plan keeps the scene's geometries alive; let them go here
        {
            std::lock_guard lock(mutex_);
            if (state_ == State::drawing) state_ = State::idle;
            finished_ = std::move(frame);
        }
        // Only now: the GUI thread starts the next frame as soon as this arrives, and finds
        // the thread idle.
        QCoreApplication::postEvent(receiver_, new FrameReadyEvent);
    }
}

bool RenderingThread::prepare(std::string* reason) { return renderer_.initialize(reason); }

FinishedFrame RenderingThread::draw(const FramePlan& plan) {
    const QSize size(plan.width, plan.height);
    // The framebuffer is recreated only when the size changes. A failure yields a null picture,
    // which tells the receiver to keep the old one.
    if (!framebuffer_ || framebuffer_->size() != size) {
        framebuffer_ = std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::CombinedDepthStencil);
        if (!framebuffer_->isValid()) {
            framebuffer_.reset();
            return {QImage(), renderer_.lastFrameStatistics()};  // nothing new to show
        }
    }
    framebuffer_->bind();
    renderer_.drawFrame(plan);

    // Into the picture the GUI thread does not show: it still holds the one before.
    QImage& picture = pictures_[nextPicture_];
    // Reading into the two pictures in turn leaves the one returned last untouched while the GUI
    // thread may still be showing it.
    nextPicture_ ^= 1;
    if (picture.size() != size) picture = QImage(size, QImage::Format_RGB32);
    QOpenGLFunctions* f = context_->functions();
    // Alignment 4 with row length 0 makes GL write rows of exactly width × 4 bytes, matching the
    // scan lines of Format_RGB32.
    f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    f->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // GL rows run bottom up; BGRA as 8_8_8_8_REV is Format_RGB32's 0xAARRGGBB on every endianness.
    f->glReadPixels(0, 0, size.width(), size.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, picture.bits());
    framebuffer_->release();
    // Flips the bottom-up GL rows so the top row comes first.
    picture.mirror();
    // Device pixels per logical pixel: a 2000-pixel plan for a 1000-wide view gives 2.0. A zero
    // view width or a non-positive ratio falls back to 1.
    const double ratio = plan.viewSize.width > 0 ? plan.width / plan.viewSize.width : 1.0;
    picture.setDevicePixelRatio(ratio > 0 ? ratio : 1.0);
    return {picture, renderer_.lastFrameStatistics()};
}

}  // namespace scene
