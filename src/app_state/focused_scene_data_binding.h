#pragma once
// The focused-value channel: the scene data of the Areolux window that is active, for the menu
// commands to read and write. A window counts as active when the application's focus window is
// that window or one of its dialogs or popups (a window whose chain of transient parents leads
// to it). Absent (null) while no Areolux window is active, for instance while the Settings
// window or a file preview has the focus.
//
// Windows publish their scene data for as long as they live; the binding follows the focus by
// itself. Main thread only.

#include <functional>
#include <vector>

#include <QObject>
#include <QPointer>

class QWindow;

namespace app {

class SceneData;

class FocusedSceneDataBinding : public QObject {
    Q_OBJECT
public:
    explicit FocusedSceneDataBinding(QObject* parent = nullptr);

    // `owner` publishes `data` for the window `windowOf()` returns at the time of asking (a
    // widget's native window may be replaced while it lives). The entry goes with the owner.
    void publish(QObject* owner, std::function<QWindow*()> windowOf, SceneData* data);
    // Withdrawing the active window's entry makes the value absent at once; valueChanged()
    // follows after the current event (the owner is usually being destroyed).
    void withdraw(QObject* owner);

    // The active Areolux window's scene data, or null.
    SceneData* value() const { return value_; }
    // The owner that published it, or null.
    QObject* owner() const { return owner_; }

    // Looks at the focus window again (also done on every focus change and publication).
    void update();

Q_SIGNALS:
    // The active Areolux window changed (another one, or none).
    void valueChanged();

private:
    struct Entry {
        QPointer<QObject> owner;
        std::function<QWindow*()> windowOf;
        SceneData* data = nullptr;
    };
    std::vector<Entry> entries_;
    SceneData* value_ = nullptr;
    QPointer<QObject> owner_;
};

}  // namespace app
