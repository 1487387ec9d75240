/*
 * Implements the model viewer as a SceneView inside a stacked layout, with the viewer itself
 * acting as the renderer's delegate. Input from mouse, wheel, gestures and keys reaches the viewer
 * through an event filter on the view. Every change goes through changeOrbit, which edits the
 * orbit under the mutex and asks for a frame. On each frame, updateAtTime copies the scene and
 * orbit under the same lock and places the camera. showModel swaps in a newly built scene and its
 * framing orbit together, then hands the scene and camera to the view.
 */
#include "preview/model_viewer.h"

#include <QGestureEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QStackedLayout>

#include <cmath>

#include "platform/scene/gl/scene_view.h"

namespace preview {

// The viewer starts with a scene built from an empty model and no textures, so the view has a
// scene and a camera to draw before any model is read.
ModelViewer::ModelViewer(QWidget* parent) : QWidget(parent), modelScene_(buildModelScene({}, {})) {
    auto* layout = new QStackedLayout(this);
    view_ = new scene::SceneView(this);
    layout->addWidget(view_);
    view_->setScene(modelScene_.scene);
    view_->setPointOfView(modelScene_.camera);
    // With the viewer as delegate, updateAtTime runs for every frame the view draws, and that is
    // where the camera gets placed.
    view_->setDelegate(this);
    // Frames only when something changes: nothing moves on its own here.
    view_->setPlaying(false);
    view_->grabGesture(Qt::PinchGesture);
    // Mouse, wheel, gesture and key events sent to the view reach eventFilter first. A true return
    // there keeps the event from the view.
    view_->installEventFilter(this);
    view_->setCursor(Qt::OpenHandCursor);
    // Focus given to the viewer passes on to the view, so key presses arrive at the view and
    // therefore pass through the event filter.
    setFocusProxy(view_);
    // If OpenGL cannot be used, showUnavailable covers the view with a message and re-emits the
    // reason.
    connect(view_, &scene::SceneView::openGLUnavailable, this, &ModelViewer::showUnavailable);
}

ModelViewer::~ModelViewer() {
    // The view goes first, while the delegate and the scene it calls back into still exist.
    view_->setDelegate(nullptr);
    // If the QWidget base destructor deleted this child view, that would happen only after
    // modelScene_ and mutex_ had already been destroyed.
    delete view_;
}

void ModelViewer::showModel(const ModelContent& content) {
    // The scene is built before the lock is taken, so a frame being drawn never waits on mesh and
    // material conversion.
    ModelScene shown = buildModelScene(content.model, content.textures);
    {
        // The scene, orbit and flag change together under one lock, so updateAtTime never pairs
        // the new scene with the old orbit.
        std::lock_guard lock(mutex_);
        modelScene_ = shown;
        orbit_ = framingOrbit(shown);
        hasModel_ = true;
    }
    // The view is told only after the lock is released. The frame requested here then places the
    // new camera through updateAtTime.
    view_->setScene(shown.scene);
    view_->setPointOfView(shown.camera);
    view_->requestFrame();
}

bool ModelViewer::hasModel() const {
    std::lock_guard lock(mutex_);
    return hasModel_;
}

ModelScene ModelViewer::modelScene() const {
    std::lock_guard lock(mutex_);
    return modelScene_;
}

ModelOrbit ModelViewer::orbit() const {
    std::lock_guard lock(mutex_);
    return orbit_;
}

// Every input change to the orbit comes through here. The callback runs with mutex_ held, so it
// must not call hasModel, modelScene or orbit: std::mutex cannot be locked twice by the same
// thread.
void ModelViewer::changeOrbit(const std::function<void(ModelOrbit&)>& change) {
    {
        std::lock_guard lock(mutex_);
        change(orbit_);
    }
    // The orbit reaches the camera only in the frame step, which the view cannot see change.
    view_->requestFrame();
}

void ModelViewer::turn(float yawDegrees, float pitchDegrees) {
    changeOrbit([&](ModelOrbit& o) { o.turn(yawDegrees, pitchDegrees); });
}

void ModelViewer::zoomBy(float factor) {
    changeOrbit([&](ModelOrbit& o) { o.zoomBy(factor); });
}

void ModelViewer::resetView() {
    changeOrbit([](ModelOrbit& o) { o.reset(); });
}

// Runs on the thread that draws. It copies under the lock and does the camera arithmetic after
// releasing it, so input is never held up by it. A view with zero height gets aspect 1 instead of
// a division by zero.
void ModelViewer::updateAtTime(scene::Renderer& renderer, double) {
    const scene::Size size = renderer.viewSize();
    ModelScene shown;
    ModelOrbit current;
    {
        std::lock_guard lock(mutex_);
        shown = modelScene_;
        current = orbit_;
    }
    applyPointOfView(shown, current, size.height > 0 ? size.width / size.height : 1.0);
}

void ModelViewer::showUnavailable(const QString& reason) {
    auto* label = new QLabel(tr("The model cannot be drawn: %1").arg(reason), this);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // This cast relies on the constructor having made a QStackedLayout this widget's layout.
    // Adding the label and making it current covers the view.
    auto* stack = static_cast<QStackedLayout*>(layout());
    stack->addWidget(label);
    stack->setCurrentWidget(label);
    emit openGLUnavailable(reason);
}

// Keypad and Shift are ignored, so a + typed with Shift or on the keypad still zooms. Any modifier
// other than Ctrl leaves the key unhandled. Plain 0 is passed on, and only Ctrl+0 resets.
bool ModelViewer::keyPressed(QKeyEvent* event) {
    const auto modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier) return false;
    switch (event->key()) {
        // Left gives +10° of yaw, the same direction as dragging left, since eventFilter negates
        // the horizontal delta.
        case Qt::Key_Left: turn(10, 0); return true;
        case Qt::Key_Right: turn(-10, 0); return true;
        case Qt::Key_Up: turn(0, 10); return true;
        case Qt::Key_Down: turn(0, -10); return true;
        case Qt::Key_Plus:
        case Qt::Key_Equal: zoomBy(1.25f); return true;
        case Qt::Key_Minus:
        case Qt::Key_Underscore: zoomBy(1 / 1.25f); return true;
        case Qt::Key_Home: resetView(); return true;
        case Qt::Key_0:
            if (modifiers != Qt::ControlModifier) return false;
            resetView();
            return true;
        default: return false;
    }
}

// Events for other watched objects go to the base filter. For the view, true consumes the event
// and false lets it through.
bool ModelViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) return false;
            // Only a left press sets dragFrom_, so moves without a left drag in progress are
            // passed on to the view.
            dragFrom_ = mouse->position();
            view_->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (!dragFrom_) return false;
            const QPointF delta = mouse->position() - *dragFrom_;
            // The anchor follows each move, so each turn covers only the distance since the last
            // event. For example, 10 points to the right gives −4° of yaw.
            dragFrom_ = mouse->position();
            // Dragging right turns the model's front to the right: the camera moves left.
            turn(float(-delta.x()) * kDegreesPerPoint, float(delta.y()) * kDegreesPerPoint);
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
            dragFrom_.reset();
            view_->setCursor(Qt::OpenHandCursor);
            return true;
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
            resetView();
            return true;
        case QEvent::Wheel: {
            // A standard wheel notch reports 120 in angleDelta, so two notches zoom by 1.25² =
            // 1.5625, and smaller touchpad steps zoom by fractional powers. A horizontal-only
            // scroll gives zero and is consumed without zooming.
            const double notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120.0;
            if (notches != 0) zoomBy(float(std::pow(1.25, notches)));
            return true;
        }
        case QEvent::NativeGesture: {
            auto* gesture = static_cast<QNativeGestureEvent*>(event);
            if (gesture->gestureType() == Qt::ZoomNativeGesture) {
                // The gesture's value is a change in magnification, so a value of 0.1 zooms by
                // 1.1.
                zoomBy(float(1 + gesture->value()));
                return true;
            }
            if (gesture->gestureType() == Qt::SmartZoomNativeGesture) {
                resetView();
                return true;
            }
            return false;
        }
        case QEvent::Gesture: {
            auto* gestures = static_cast<QGestureEvent*>(event);
            if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
                // Only a changed scale zooms. A pinch that does not change scale is still accepted
                // and consumed.
                if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged) zoomBy(float(pinch->scaleFactor()));
                gestures->accept(pinch);
                return true;
            }
            return false;
        }
        case QEvent::KeyPress: return keyPressed(static_cast<QKeyEvent*>(event));
        default: return false;
    }
}

// The unit is chosen from the magnitude, and larger numbers get fewer decimals. Examples: 1234 →
// "1.2 km", 150000 → "150 km", 26.8 → "26.8 m", 0.25 → "25 cm", 0.05 → "5.0 cm", 0.004 → "4.0 mm".
// Digits and separators follow the current locale.
QString lengthText(double meters) {
    const QLocale locale;
    const double magnitude = std::abs(meters);
    if (magnitude >= 1000) return QStringLiteral("%1 km").arg(locale.toString(meters / 1000, 'f', magnitude >= 100000 ? 0 : 1));
    if (magnitude >= 1) return QStringLiteral("%1 m").arg(locale.toString(meters, 'f', magnitude >= 100 ? 0 : 1));
    if (magnitude >= 0.01) return QStringLiteral("%1 cm").arg(locale.toString(meters * 100, 'f', magnitude >= 0.1 ? 0 : 1));
    return QStringLiteral("%1 mm").arg(locale.toString(meters * 1000, 'f', 1));
}

// The three sizeInMeters components are taken in order as width, height and depth. The triangle
// count is grouped by the locale.
QString modelSummary(const usd::UsdModel& model) {
    const auto size = model.sizeInMeters();
    const QString triangles =
        QObject::tr("%1 triangles").arg(QLocale().toString(qulonglong(model.triangleCount())));
    return QObject::tr("%1 wide \u00D7 %2 high \u00D7 %3 deep \u00B7 %4")
        .arg(lengthText(size[0]), lengthText(size[1]), lengthText(size[2]), triangles);
}

}  // namespace preview
