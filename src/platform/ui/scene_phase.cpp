#include "platform/ui/scene_phase.h"

#include <QEvent>
#include <QWidget>

namespace platform::ui {

const char* scenePhaseName(ScenePhase phase)
{
    switch (phase) {
    case ScenePhase::active: return "active";
    case ScenePhase::inactive: return "inactive";
    case ScenePhase::background: return "background";
    }
    return "background";
}

ScenePhaseMonitor::ScenePhaseMonitor(QWidget* view) : QObject(view), view_(view), lock_(this)
{
    view_->installEventFilter(this);
    followWindow();
    connect(&lock_, &SessionLockMonitor::lockedChanged, this, [this] { reevaluate(); });
    // The view has not appeared yet: it starts in the background whatever its window does, so
    // its first appearance is reported as a change (see the header).
}

void ScenePhaseMonitor::followWindow()
{
    QWidget* window = view_->window();
    if (window == window_) return;
    if (window_ && window_ != view_) window_->removeEventFilter(this);
    window_ = window;
    if (window_ != view_) window_->installEventFilter(this);
}

bool ScenePhaseMonitor::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        reevaluate();
        break;
    default:
        break;
    }
    return false;
}

ScenePhase ScenePhaseMonitor::computed() const
{
    if (lock_.isLocked()) return ScenePhase::inactive;
    if (!view_->isVisible() || !window_ || window_->isMinimized() || !window_->isVisible()) {
        return ScenePhase::background;
    }
    return ScenePhase::active;
}

void ScenePhaseMonitor::reevaluate()
{
    // An ancestor of the view may have been moved into another window meanwhile.
    followWindow();
    const ScenePhase phase = computed();
    if (phase == phase_) return;
    phase_ = phase;
    Q_EMIT phaseChanged(phase);
}

}  // namespace platform::ui
