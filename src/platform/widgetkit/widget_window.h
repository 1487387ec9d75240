#pragma once
// A widget instance on the desktop: a small frameless window of the instance's family that
// plays the widget's timelines, can be dragged, and offers the host's context menu ("Edit
// Widget…", the sizes, "Start at Login", "Remove Widget", "Quit"). Family, position and
// parameters are kept with the instance in the InstanceStore; the instance's login item is its
// AutostartEntry.

#include "platform/widgetkit/autostart_entry.h"
#include "platform/widgetkit/clock.h"
#include "platform/widgetkit/instance_store.h"
#include "platform/widgetkit/qt_wake_timer.h"
#include "platform/ui/session_lock_monitor.h"
#include "platform/widgetkit/timeline_player.h"
#include "platform/widgetkit/widget_configuration.h"

#include <QPoint>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

namespace platform::widgetkit {

class WidgetWindow final : public QWidget {
    Q_OBJECT
public:
    // Without `autostart` the menu offers no "Start at Login".
    WidgetWindow(std::shared_ptr<const WidgetConfiguration> widget, InstanceStore store, std::string instance,
                 InstanceConfiguration configuration, const Clock& clock,
                 std::optional<AutostartEntry> autostart = std::nullopt);
    ~WidgetWindow() override;

    const InstanceConfiguration& configuration() const { return configuration_; }
    const TimelinePlayer& player() const { return player_; }
    ViewEnvironment environment() const;

    // Applies new parameters at once: stored, then a new timeline.
    void setParameters(const IntentArchive& parameters);
    void setFamily(WidgetFamily family);
    // Adds or removes the instance's login item; false (with a message shown) when that failed.
    bool setStartAtLogin(bool start);
    bool startsAtLogin() const { return autostart_ && autostart_->isEnabled(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void store();
    void refreshTimeline();
    void updatePause();
    void editWidget();
    void removeWidget();
    TimelineProviderContext context() const;

    std::shared_ptr<const WidgetConfiguration> widget_;
    InstanceStore store_;
    std::string instance_;
    InstanceConfiguration configuration_;
    const Clock& clock_;
    std::optional<AutostartEntry> autostart_;
    QtWakeTimer timer_;
    TimelinePlayer player_;
    platform::ui::SessionLockMonitor lockMonitor_;
    std::shared_ptr<const View> view_;
    std::optional<QPoint> dragOffset_;
    bool visible_ = false;
};

}  // namespace platform::widgetkit
