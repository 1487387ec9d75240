#pragma once
// A widget that shows a scene through a GL renderer. It has no built-in camera control: the
// application moves the point of view (from the renderer delegate's updateAtTime) and handles
// the input events itself.
//
// Frames on demand. The view draws when what it shows changes, and not otherwise:
// - edits of the scene made on the GUI thread (nodes added, removed or moved, geometries and
//   materials swapped or changed, hidden flags, particle settings, the background) are found
//   by comparing the scene's fingerprint after each batch of events (fingerprint.h); callers
//   do nothing;
// - state the delegate turns into scene changes and that the view cannot see (a camera's
//   velocity, a planned animation) asks for a frame with scene->requestFrame() or
//   requestFrame(); update() and any repaint of the whole widget ask too;
// - a size or device pixel ratio change, and the first showing;
// - while playing: a frame in which the delegate moved or changed something visible asks for the
//   next, so animations driven by the delegate run until they settle (a camera motion that
//   shifts the picture by less than 1/32 pixel counts as settled); and running particle systems
//   are refreshed at particleFramesPerSecond, composed over a cached picture of the rest;
// - while the scene's screen texts fade (screen_text.h), until the fades end.
// Each frame calls the delegate once. Frames are never closer than 1/preferredFramesPerSecond.
//
// Threads. The view draws on its own rendering thread (rendering_thread.h), so a slow frame
// never holds up input. For each frame the GUI thread waits while the rendering thread runs the
// delegate and evaluates the scene (about a millisecond for the globe), then goes on while the
// frame is drawn. So the scene is edited on the GUI thread without locks, and the delegate
// runs on the rendering thread while no GUI code runs (it must not wait for the GUI thread).
// renderer().hitTest and projectPoint answer from the frame evaluated last, from any thread.
//
// Hidden, minimised or covered windows draw nothing (window_visibility.h); what changed while
// hidden is drawn when the window shows again.

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/scene/gl/gl_renderer.h"

namespace scene {

class RenderingThread;
class WindowVisibility;

class SceneView : public QWidget {
    Q_OBJECT
public:
    explicit SceneView(QWidget* parent = nullptr);
    ~SceneView() override;

    // The renderer: set options and read statistics on the GUI thread; it draws on the
    // rendering thread.
    GLRenderer& renderer() { return renderer_; }
    const GLRenderer& renderer() const { return renderer_; }

    void setScene(ScenePtr scene);
    void setPointOfView(NodePtr node);
    // Not owned; reset it to null before the delegate goes away.
    void setDelegate(RendererDelegate* delegate);
    // The highest frame rate (default 60).
    void setPreferredFramesPerSecond(int fps);
    // The rate at which running particle systems are refreshed while nothing else moves
    // (default 5). Frames that draw anything else move the particles on as well.
    void setParticleFramesPerSecond(int fps);
    // Chooses the sample count (see GLRenderer::effectiveSamples); the next frame uses it.
    void setAntialiasingMode(AntialiasingMode mode);
    // Playing (the default): animations driven by the delegate and particle systems run by
    // themselves. Stopped: the view draws only when asked or when the scene changes; each such
    // frame still calls the delegate.
    void setPlaying(bool playing);
    bool isPlaying() const { return playing_; }

    // Asks for a frame (the delegate runs; a picture follows if anything visible changed).
    void requestFrame();

    // The last picture shown (device pixels), null before the first.
    QImage grabFramebuffer() const { return picture_; }
    // Frames evaluated so far (each one called the delegate once).
    std::uint64_t frameCount() const { return frameCount_; }
    // True while the window can be seen (and so frames may be drawn).
    bool isDrawable() const;
    // True when the picture shown was drawn from the scene, point of view and size as they are
    // now and no scene frame is due: the picture, projectPoint and hitTest agree with the scene.
    // (Particle refreshes may still run.) A view that cannot be seen is never settled: it draws
    // nothing. Wait for this, not for a number of frames or a quiet time.
    bool isSettled() const;

    // Empty until initialisation failed; then the one-line reason (no OpenGL 3.3).
    QString glError() const { return glError_; }

Q_SIGNALS:
    // Emitted once when the context cannot run the renderer.
    void openGLUnavailable(const QString& reason);
    // A new picture is shown.
    void frameSwapped();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void checkForChanges();
    // Whether the scene, point of view or size differ from what the last scene frame saw.
    bool changedSinceEvaluation() const;
    void scheduleFrame();
    void startFrame(bool sceneFrame);
    FramePlanPtr evaluate(bool sceneFrame, QSize framebuffer, Size viewSize);
    std::uint64_t viewFingerprint() const;
    bool particlesRunning() const;
    QSize framebufferSize() const;

    GLRenderer renderer_;
    std::unique_ptr<RenderingThread> thread_;
    WindowVisibility* visibility_ = nullptr;
    QTimer timer_;
    QString glError_;
    QImage picture_;
    FrameStatistics pictureStatistics_;

    bool ready_ = false;                 // the rendering thread can draw
    bool playing_ = true;
    bool frameWanted_ = true;            // a scene frame is asked for
    bool frameInFlight_ = false;         // a picture is being drawn
    bool repaintingParticles_ = false;   // the next paint shows a particle refresh
    bool scenePictureUnpainted_ = false;  // a new scene picture waits for its paint
    int preferredFps_ = 60;
    int particleFps_ = 5;
    std::chrono::steady_clock::time_point lastSceneFrame_, lastFrame_;
    std::uint64_t frameCount_ = 0;
    std::uint64_t requestsSeen_ = 0;  // the scene's frame requests taken up

    // What the last scene frame saw, and what the last drawn one showed (written on the
    // rendering thread while the GUI thread waits in sync, read on the GUI thread afterwards).
    struct Seen {
        bool valid = false;
        std::uint64_t fingerprint = 0;
        Matrix4 pointOfView;
        QSize framebuffer;
    };
    Seen evaluated_, drawn_;
};

}  // namespace scene
