/*
 * Tracks which published window is active and exposes its SceneData. Owners publish an entry
 * pairing a function that returns their current window with their data. update walks from the
 * focus window up its transient parents and takes the first published match, emitting valueChanged
 * only when the data or owner changes. Withdrawal, explicit or on the owner's destruction, clears
 * the value at once and defers the signal to the next event loop turn.
 */
#include "app_state/focused_scene_data_binding.h"

#include <algorithm>

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace app {

FocusedSceneDataBinding::FocusedSceneDataBinding(QObject* parent) : QObject(parent)
{
    // Focus changes are followed only under a QGuiApplication. Otherwise update runs only on
    // publish, on explicit calls and after a withdrawal.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::focusWindowChanged, this, &FocusedSceneDataBinding::update);
    }
}

void FocusedSceneDataBinding::publish(QObject* owner, std::function<QWindow*()> windowOf, SceneData* data)
{
    // Publishing again for the same owner replaces its entry instead of adding a second one.
    withdraw(owner);
    entries_.push_back({owner, std::move(windowOf), data});
    connect(owner, &QObject::destroyed, this, [this, owner] { withdraw(owner); });
    update();
}

void FocusedSceneDataBinding::withdraw(QObject* owner)
{
    const auto before = entries_.size();
    // Entries whose owner is already gone are dropped in the same pass.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [owner](const Entry& e) { return e.owner.isNull() || e.owner == owner; }),
                   entries_.end());
    // Nothing removed means the owner was not published, so its signal connection and the value
    // stay untouched.
    if (entries_.size() == before) return;
    disconnect(owner, &QObject::destroyed, this, nullptr);
    if (owner_ == owner || owner_.isNull()) {
        // A window usually withdraws while it is being destroyed: the value is gone at once, and
        // the news goes out after the current event, when the window is gone too.
        value_ = nullptr;
        owner_ = nullptr;
        QTimer::singleShot(0, this, [this] {
            Q_EMIT valueChanged();
            update();
        });
    }
}

void FocusedSceneDataBinding::update()
{
    SceneData* found = nullptr;
    QObject* foundOwner = nullptr;
    for (QWindow* w = QGuiApplication::focusWindow(); w && !found; w = w->transientParent()) {
        for (const Entry& entry : entries_) {
            if (entry.owner && entry.windowOf && entry.windowOf() == w) {
                found = entry.data;
                foundOwner = entry.owner;
                break;
            }
        }
    }
    // Focus moving between windows that map to the same entry emits nothing.
    if (found == value_ && foundOwner == owner_) {
        return;
    }
    value_ = found;
    owner_ = foundOwner;
    Q_EMIT valueChanged();
}

}  // namespace app
