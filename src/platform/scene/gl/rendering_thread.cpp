#include "platform/scene/gl/rendering_thread.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <string>

#include "platform/scene/gl/gl_frame_plan.h"
#include "platform/scene/gl/surface_format.h"

namespace scene {

QEvent::Type FramePictureEvent::eventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

FramePictureEvent::FramePictureEvent(QImage p, FrameStatistics s) : QEvent(eventType()), picture(std::move(p)), statistics(s) {}

QEvent::Type RenderingStateEvent::eventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

RenderingStateEvent::RenderingStateEvent(QString e) : QEvent(eventType()), error(std::move(e)) {}

RenderingThread::RenderingThread(GLRenderer& renderer, QObject* receiver) : renderer_(renderer), receiver_(receiver) {
    setObjectName(QStringLiteral("Scene rendering"));
}

RenderingThread::~RenderingThread() { end(); }

void RenderingThread::begin() {
    if (isRunning() || context_) return;
    surface_ = std::make_unique<QOffscreenSurface>();
    surface_->setFormat(sceneSurfaceFormat());
    surface_->create();
    context_ = new QOpenGLContext;
    context_->setFormat(sceneSurfaceFormat());
    if (!context_->create() || !surface_->isValid()) {
        delete context_;
        context_ = nullptr;
        {
            std::lock_guard lock(mutex_);
            state_ = State::failed;
        }
        report(QStringLiteral("OpenGL 3.3 is required, but no OpenGL context could be created"));
        return;
    }
    context_->moveToThread(this);
    start();
}

void RenderingThread::end() {
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::failed) state_ = State::ending;
        wake_.notify_all();
    }
    if (isRunning()) wait();
    if (context_ && !isRunning()) {
        // Never started (or failed before it could): the context was never moved on.
        delete context_;
        context_ = nullptr;
    }
    surface_.reset();
}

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

void RenderingThread::report(QString error) {
    QCoreApplication::postEvent(receiver_, new RenderingStateEvent(std::move(error)));
}

void RenderingThread::run() {
    std::string reason;
    bool ready = context_->makeCurrent(surface_.get());
    if (!ready) reason = "the OpenGL context cannot be used for drawing";
    else ready = renderer_.initialize(&reason);
    {
        std::lock_guard lock(mutex_);
        if (!ready) state_ = State::failed;
        else if (state_ == State::starting) state_ = State::idle;
    }
    report(ready ? QString() : QString::fromStdString(reason));

    while (ready) {
        std::function<FramePlanPtr()> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return state_ == State::evaluating || state_ == State::ending; });
            if (state_ == State::ending) break;
            work = std::move(work_);
        }
        FramePlanPtr plan = work();
        {
            std::lock_guard lock(mutex_);
            outcome_ = plan ? Outcome::drawing : Outcome::nothingToDraw;
            workDone_ = true;
            if (state_ == State::evaluating) state_ = plan ? State::drawing : State::idle;
            wake_.notify_all();
        }
        if (!plan) continue;
        auto* picture = draw(*plan);
        plan.reset();  // the plan keeps the scene's geometries alive; let them go here
        {
            std::lock_guard lock(mutex_);
            if (state_ == State::drawing) state_ = State::idle;
        }
        // Only now: the GUI thread starts the next frame as soon as this arrives, and finds
        // the thread idle.
        QCoreApplication::postEvent(receiver_, picture);
    }

    framebuffer_.reset();
    if (ready) renderer_.releaseResources();
    context_->doneCurrent();
    delete context_;
    context_ = nullptr;
}

FramePictureEvent* RenderingThread::draw(const FramePlan& plan) {
    const QSize size(plan.width, plan.height);
    if (!framebuffer_ || framebuffer_->size() != size) {
        framebuffer_ = std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::CombinedDepthStencil);
        if (!framebuffer_->isValid()) {
            framebuffer_.reset();
            return new FramePictureEvent(QImage(), renderer_.lastFrameStatistics());  // nothing new to show
        }
    }
    framebuffer_->bind();
    renderer_.drawFrame(plan);

    // Into the picture the GUI thread does not show: it still holds the one before.
    QImage& picture = pictures_[nextPicture_];
    nextPicture_ ^= 1;
    if (picture.size() != size) picture = QImage(size, QImage::Format_RGB32);
    QOpenGLFunctions* f = context_->functions();
    f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    f->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // GL rows run bottom up; BGRA as 8_8_8_8_REV is Format_RGB32's 0xAARRGGBB on every endianness.
    f->glReadPixels(0, 0, size.width(), size.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, picture.bits());
    framebuffer_->release();
    picture.mirror();
    const double ratio = plan.viewSize.width > 0 ? plan.width / plan.viewSize.width : 1.0;
    picture.setDevicePixelRatio(ratio > 0 ? ratio : 1.0);
    return new FramePictureEvent(picture, renderer_.lastFrameStatistics());
}

}  // namespace scene
