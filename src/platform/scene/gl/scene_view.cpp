#include "platform/scene/gl/scene_view.h"

#include <QAbstractEventDispatcher>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <iostream>
#include <optional>

#include "platform/scene/fingerprint.h"
#include "platform/scene/gl/rendering_thread.h"
#include "platform/scene/gl/window_visibility.h"
#include "platform/scene/presentation.h"

namespace scene {

namespace {

// A camera motion that moves the picture less than this (device pixels) is not drawn.
constexpr float settledShift = 1.0f / 32;

int milliseconds(std::chrono::steady_clock::duration d) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

}  // namespace

SceneView::SceneView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is the picture's
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &SceneView::scheduleFrame);
    visibility_ = new WindowVisibility(this);
    connect(visibility_, &WindowVisibility::changed, this, [this](bool visible) {
        if (visible) scheduleFrame();
        else timer_.stop();
    });
    // Edits made while handling a batch of events are found before the thread waits again
    // (aboutToBlock), or when a loop that does not wait goes round again (awake).
    if (auto* dispatcher = QAbstractEventDispatcher::instance(thread())) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &SceneView::checkForChanges);
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, &SceneView::checkForChanges);
    }
    thread_ = std::make_unique<RenderingThread>(renderer_, this);
}

SceneView::~SceneView() {
    // ~QWidget hides the window after our members are gone, and the visibility follower would
    // report that to the lambda above, which stops the destroyed timer: cut those links first.
    delete visibility_;
    visibility_ = nullptr;
    if (auto* dispatcher = QAbstractEventDispatcher::instance(thread())) disconnect(dispatcher, nullptr, this, nullptr);
    timer_.stop();
    thread_->end();  // releases the renderer's GL objects on the rendering thread
}

void SceneView::setScene(ScenePtr scene) {
    renderer_.scene = std::move(scene);
    requestFrame();
}

void SceneView::setPointOfView(NodePtr node) {
    renderer_.pointOfView = std::move(node);
    requestFrame();
}

void SceneView::setDelegate(RendererDelegate* delegate) { renderer_.delegate = delegate; }

void SceneView::setPreferredFramesPerSecond(int fps) {
    preferredFps_ = fps > 0 ? fps : 60;
    renderer_.preferredFramesPerSecond = preferredFps_;
}

void SceneView::setParticleFramesPerSecond(int fps) { particleFps_ = std::clamp(fps, 1, 1000); }

void SceneView::setAntialiasingMode(AntialiasingMode mode) {
    renderer_.antialiasingMode = mode;
    requestFrame();
}

void SceneView::setPlaying(bool playing) {
    playing_ = playing;
    scheduleFrame();
}

void SceneView::requestFrame() {
    frameWanted_ = true;
    scheduleFrame();
}

bool SceneView::isDrawable() const { return visibility_ && visibility_->isVisible() && width() > 0 && height() > 0; }

QSize SceneView::framebufferSize() const {
    const qreal ratio = devicePixelRatioF();
    return {std::max(1, qRound(width() * ratio)), std::max(1, qRound(height() * ratio))};
}

bool SceneView::particlesRunning() const {
    const ScenePtr& scene = renderer_.scene;
    return playing_ && scene && !scene->paused && !scene->particleSystems().empty() && renderer_.pointOfView;
}

std::uint64_t SceneView::viewFingerprint() const {
    Fingerprint f;
    const ScenePtr& scene = renderer_.scene;
    f.add(scene ? sceneFingerprint(*scene, renderer_.pointOfView.get()) : 0);
    f.add(static_cast<const void*>(renderer_.pointOfView.get()));
    f.add(std::uint64_t(renderer_.antialiasingMode) | std::uint64_t(renderer_.debugOptions.load()) << 8);
    f.add(renderer_.forceMultisampling);
    f.add(std::uint64_t(renderer_.cullingEnabled) | std::uint64_t(renderer_.levelOfDetailEnabled) << 1 |
          std::uint64_t(renderer_.batchingEnabled) << 2 | std::uint64_t(renderer_.geometryCachingEnabled) << 3 |
          std::uint64_t(renderer_.particlePointsEnabled) << 4);
    f.add(renderer_.levelOfDetailPixels);
    f.add(renderer_.spritePixels);
    return f.value();
}

bool SceneView::changedSinceEvaluation() const {
    const ScenePtr& scene = renderer_.scene;
    const NodePtr& pov = renderer_.pointOfView;
    return (scene && scene->frameRequestCount() != requestsSeen_) || !evaluated_.valid ||
           framebufferSize() != evaluated_.framebuffer || viewFingerprint() != evaluated_.fingerprint ||
           (pov ? presentedWorldTransform(*pov, pov.get()) : Matrix4::identity()) != evaluated_.pointOfView;
}

void SceneView::checkForChanges() {
    if (!ready_ || frameWanted_ || !isDrawable()) return;
    frameWanted_ = changedSinceEvaluation();
    if (frameWanted_) scheduleFrame();
}

bool SceneView::isSettled() const {
    // The last scene frame saw the scene as it is, and its picture (if it drew one) is painted.
    // A frame in flight, or a scene picture not yet painted (its paint asks for the next frame),
    // may still move things on: motion driven by the delegate goes on through them.
    return ready_ && isDrawable() && !frameWanted_ && !frameInFlight_ && !scenePictureUnpainted_ &&
           !changedSinceEvaluation();
}

void SceneView::scheduleFrame() {
    if (!ready_ || frameInFlight_ || !isDrawable()) return;
    const bool sceneFrame = frameWanted_;
    if (!sceneFrame && !particlesRunning()) {
        timer_.stop();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const auto interval = std::chrono::microseconds(1000000 / (sceneFrame ? preferredFps_ : particleFps_));
    const auto due = (sceneFrame ? lastSceneFrame_ : lastFrame_) + interval;
    if (now >= due) {
        startFrame(sceneFrame);
        return;
    }
    const int wait = std::max(1, milliseconds(due - now));
    if (!timer_.isActive() || timer_.remainingTime() > wait) timer_.start(wait);
}

void SceneView::startFrame(bool sceneFrame) {
    timer_.stop();
    const QSize framebuffer = framebufferSize();
    const Size viewSize{double(width()), double(height())};
    const auto now = std::chrono::steady_clock::now();
    const auto outcome =
        thread_->sync([this, sceneFrame, framebuffer, viewSize] { return evaluate(sceneFrame, framebuffer, viewSize); });
    if (outcome == RenderingThread::Outcome::notReady) {
        // Still starting (its ready event will ask again) or, briefly, finishing a frame.
        if (ready_) timer_.start(2);
        return;
    }
    lastFrame_ = now;
    if (sceneFrame) {
        lastSceneFrame_ = now;
        frameWanted_ = false;
        ++frameCount_;
    }
    frameInFlight_ = outcome == RenderingThread::Outcome::drawing;
    if (!frameInFlight_) scheduleFrame();  // particles may still want refreshing
}

// On the rendering thread, while the GUI thread waits in sync().
FramePlanPtr SceneView::evaluate(bool sceneFrame, QSize framebuffer, Size viewSize) {
    if (!sceneFrame) return renderer_.prepareParticleFrame();
    const ScenePtr& scene = renderer_.scene;
    if (scene) requestsSeen_ = scene->frameRequestCount();
    renderer_.beginFrame(viewSize);
    const NodePtr& pov = renderer_.pointOfView;
    const Seen now{true, viewFingerprint(), pov ? presentedWorldTransform(*pov, pov.get()) : Matrix4::identity(), framebuffer};
    // Fading texts change the picture though nothing else does, until their fades end.
    const bool changed = !drawn_.valid || now.fingerprint != drawn_.fingerprint || now.framebuffer != drawn_.framebuffer ||
                         renderer_.pointOfViewShift(drawn_.pointOfView, now.pointOfView) >= settledShift ||
                         renderer_.screenTextAnimating();
    evaluated_ = now;
    if (changed) {
        drawn_ = now;
        return renderer_.prepareFrame(framebuffer.width(), framebuffer.height());
    }
    // Nothing new but the particles: move them on, over the picture as it is.
    return particlesRunning() ? renderer_.prepareParticleFrame() : nullptr;
}

bool SceneView::event(QEvent* event) {
    if (event->type() == FrameReadyEvent::eventType()) {
        std::optional<FinishedFrame> frame = thread_->takeFrame();
        if (!frame) return true;
        frameInFlight_ = false;
        if (frame->picture.isNull()) {  // the frame could not be drawn: the old picture stays
            scheduleFrame();
            return true;
        }
        const bool particlesOnly = frame->statistics.geometryReused;
        picture_ = std::move(frame->picture);
        pictureStatistics_ = frame->statistics;
        // A repaint of the whole view asks for a frame (see paintEvent), and so every new scene
        // picture asks for one more: motion driven by the delegate goes on while it moves
        // anything. A particle refresh asks for nothing.
        // A frame over the cached picture in which texts fade is not a particle refresh: it
        // asks for the next like any other.
        if (particlesOnly && !renderer_.screenTextAnimating()) repaintingParticles_ = true;
        else scenePictureUnpainted_ = true;
        update();
        Q_EMIT frameSwapped();
        scheduleFrame();
        return true;
    }
    if (event->type() == RenderingStateEvent::eventType()) {
        switch (thread_->startState()) {
        case RenderingThread::Start::ready:
            ready_ = true;
            glError_.clear();
            scheduleFrame();
            break;
        case RenderingThread::Start::failed: {
            ready_ = false;
            const bool first = glError_.isEmpty();
            glError_ = thread_->startError();
            if (first) {
                std::cerr << "Areolux: " << glError_.toStdString() << "\n";
                Q_EMIT openGLUnavailable(glError_);
            }
            break;
        }
        default:
            break;
        }
        return true;
    }
    if (event->type() == QEvent::ScreenChangeInternal) requestFrame();  // perhaps another pixel ratio
    return QWidget::event(event);
}

void SceneView::paintEvent(QPaintEvent* event) {
    const bool whole = event->region().contains(rect());
    if (whole && !repaintingParticles_) requestFrame();
    repaintingParticles_ = false;
    if (whole) scenePictureUnpainted_ = false;
    QPainter painter(this);
    if (picture_.isNull()) {
        const Color bg = renderer_.scene ? renderer_.scene->background : Color::black();
        painter.fillRect(rect(), QColor::fromRgbF(bg.r, bg.g, bg.b));
    } else if (picture_.deviceIndependentSize() == QSizeF(size())) {
        painter.drawImage(QPointF(0, 0), picture_);
    } else {
        // Resized: the old picture stretched until the new one arrives.
        painter.drawImage(QRectF(rect()), picture_);
    }
    if (renderer_.showsStatistics) {
        const FrameStatistics& s = pictureStatistics_;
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

void SceneView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    requestFrame();
}

void SceneView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    thread_->begin();  // the first showing starts the rendering thread
    requestFrame();
}

}  // namespace scene
