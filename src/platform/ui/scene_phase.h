#pragma once
// Scene phase: whether a view's window is in use.
//   active      the view is shown in a window that is shown and not minimised, and the desktop
//               session is unlocked. Losing the keyboard focus does not change it, so a second
//               window keeps its globe turning.
//   inactive    the session is locked (the screen saver announces it on the session bus).
//   background  the window is minimised or hidden, or the view is not (yet) shown in it.
//
// A view starts in the background until it first appears, so appearing in an active window is a
// change like any other: a view built into a window that is already open gets its "active" too.

#include <QObject>
#include <QPointer>

#include "platform/ui/session_lock_monitor.h"

class QWidget;

namespace platform::ui {

enum class ScenePhase { active, inactive, background };

// "active", "inactive" or "background".
const char* scenePhaseName(ScenePhase phase);

// Follows the scene phase of one view. It watches the view, the window that shows it (found
// again when the view is moved into another window) and the session lock.
class ScenePhaseMonitor final : public QObject {
    Q_OBJECT
public:
    // Parented to `view`, which it watches for its life.
    explicit ScenePhaseMonitor(QWidget* view);

    ScenePhase phase() const { return phase_; }
    // The session lock this monitor follows (a test may announce a lock through it).
    SessionLockMonitor& lockMonitor() { return lock_; }

Q_SIGNALS:
    // After each change of phase(), with the new phase.
    void phaseChanged(platform::ui::ScenePhase phase);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followWindow();
    void reevaluate();
    ScenePhase computed() const;

    QWidget* view_;
    QPointer<QWidget> window_;
    SessionLockMonitor lock_;
    ScenePhase phase_ = ScenePhase::background;
};

}  // namespace platform::ui
