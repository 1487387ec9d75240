/*
 * Runs one desktop widget instance as a frameless tool window kept below other windows. A
 * QtWakeTimer wakes the TimelinePlayer, which asks the widget for a timeline built from the
 * instance's parameters and hands each entry's view back for painting. The player runs only while
 * the window is shown, not minimised and the session is unlocked, and updatePause checks this
 * again on every show, hide, state change and lock change. Family, dragged position and edited
 * parameters are saved through the InstanceStore as soon as they change, and errors go to stderr.
 */
#include "platform/widgetkit/widget_window.h"

#include "platform/widgetkit/configuration_sheet.h"
#include "platform/widgetkit/shapes.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>

#include <cstdio>

namespace platform::widgetkit {
namespace {

// The four system families get translated titles, and any other family shows its table name, so
// accessoryInline appears as "accessoryInline"; the explicit size is passed because a string_view
// need not end in a null.
QString familyTitle(WidgetFamily family) {
    switch (family) {
    case WidgetFamily::systemSmall: return QObject::tr("Small");
    case WidgetFamily::systemMedium: return QObject::tr("Medium");
    case WidgetFamily::systemLarge: return QObject::tr("Large");
    case WidgetFamily::systemExtraLarge: return QObject::tr("Extra Large");
    default: return QString::fromLatin1(familyName(family).data(), static_cast<int>(familyName(family).size()));
    }
}

}  // namespace

// timer_ and player_ are declared after widget_ and configuration_, so they are built after them
// and their lambdas can read both; the player's callback keeps each entry's view and schedules a
// repaint.
WidgetWindow::WidgetWindow(std::shared_ptr<const WidgetConfiguration> widget, InstanceStore store,
                           std::string instance, InstanceConfiguration configuration, const Clock& clock,
                           std::optional<AutostartEntry> autostart)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnBottomHint),
      widget_(std::move(widget)),
      store_(std::move(store)),
      instance_(std::move(instance)),
      configuration_(std::move(configuration)),
      clock_(clock),
      autostart_(std::move(autostart)),
      timer_(clock, [this] { player_.wake(); }),
      player_(
          clock, timer_, [this] { return widget_->timeline(configuration_.parameters, context()); },
          [this](const ViewTimelineEntry& entry) {
              view_ = entry.view;
              update();
          }),
      lockMonitor_(this) {
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QString::fromStdString(widget_->displayName()));
    // The window size is fixed to the family's size, so the user cannot resize it; setFamily sets
    // it again.
    setFixedSize(familySize(configuration_.family).toSize());
    if (configuration_.position) move(configuration_.position->first, configuration_.position->second);
    view_ = widget_->placeholder(context());
    connect(&lockMonitor_, &platform::ui::SessionLockMonitor::lockedChanged, this, [this] { updatePause(); });
    // Nothing plays until the window is shown.
    player_.pause();
}

// timer_ is destroyed after player_, so it is cancelled here first to stop a pending wake from
// reaching a player that is gone.
WidgetWindow::~WidgetWindow() { timer_.cancel(); }

ViewEnvironment WidgetWindow::environment() const {
    // Lightness runs from 0 to 255, so a window colour of lightness 40 gives ColorScheme::dark and
    // one of 200 gives light.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    return {configuration_.family, dark ? ColorScheme::dark : ColorScheme::light};
}

TimelineProviderContext WidgetWindow::context() const {
    return {configuration_.family, familySize(configuration_.family), false};
}

void WidgetWindow::store() {
    // A non-empty string from save is the error message; it is printed, and the new values stay in
    // memory.
    if (const auto error = store_.save(instance_, configuration_); !error.empty()) {
        std::fprintf(stderr, "solwidget: %s\n", error.c_str());
    }
}

void WidgetWindow::setParameters(const IntentArchive& parameters) {
    configuration_.parameters = parameters;
    store();
    refreshTimeline();
}

void WidgetWindow::setFamily(WidgetFamily family) {
    configuration_.family = family;
    setFixedSize(familySize(family).toSize());
    store();
    refreshTimeline();
    update();
}

void WidgetWindow::refreshTimeline() {
    // A paused player is only invalidated; reload is called only while it plays.
    if (player_.isPaused()) {
        player_.invalidate();
    } else {
        player_.reload();
    }
}

void WidgetWindow::updatePause() {
    const bool minimised = windowState() & Qt::WindowMinimized;
    // All three must hold. Comparing with isPaused means pause and resume are each called only
    // when the state actually changes.
    const bool shouldPlay = visible_ && !minimised && !lockMonitor_.isLocked();
    if (shouldPlay && player_.isPaused()) {
        player_.resume();
    } else if (!shouldPlay && !player_.isPaused()) {
        player_.pause();
    }
}

void WidgetWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // The bounds use the family size, which matches the fixed window size; the clip rounds the
    // corners, and the translucent background shows outside them.
    const QRectF bounds(QPointF(0, 0), familySize(configuration_.family));
    painter.setClipPath(continuousRoundedRect(bounds, kWidgetCornerRadius));
    if (view_) view_->draw(painter, bounds, environment());
}

void WidgetWindow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(tr("Edit Widget…"), this, &WidgetWindow::editWidget);
    menu.addSeparator();
    // The group is owned by the menu and makes the size actions exclusive; it goes away with the
    // menu when exec returns.
    auto* sizes = new QActionGroup(&menu);
    for (const auto family : widget_->supportedFamilies()) {
        auto* action = menu.addAction(familyTitle(family), this, [this, family] { setFamily(family); });
        action->setCheckable(true);
        action->setChecked(family == configuration_.family);
        sizes->addAction(action);
    }
    menu.addSeparator();
    if (autostart_) {
        auto* login = menu.addAction(tr("Start at Login"));
        login->setCheckable(true);
        login->setChecked(startsAtLogin());
        connect(login, &QAction::toggled, this, [this](bool start) { setStartAtLogin(start); });
    }
    menu.addAction(tr("Remove Widget"), this, &WidgetWindow::removeWidget);
    menu.addAction(tr("Quit"), qApp, &QApplication::quit);
    menu.exec(event->globalPos());
}

bool WidgetWindow::setStartAtLogin(bool start) {
    if (!autostart_) return false;
    // Both calls return an empty string on success, or else a message that is printed and also
    // shown in a warning box.
    const std::string error = start ? autostart_->enable() : autostart_->disable();
    if (error.empty()) return true;
    std::fprintf(stderr, "solwidget: %s\n", error.c_str());
    QMessageBox::warning(this, tr("Start at Login"), QString::fromStdString(error));
    return false;
}

void WidgetWindow::editWidget() {
    ConfigurationSheet sheet(widget_->intentDefinition(), configuration_.parameters,
                             [this](const IntentArchive& parameters) { setParameters(parameters); }, this);
    sheet.exec();
}

void WidgetWindow::removeWidget() {
    const auto answer = QMessageBox::question(this, tr("Remove Widget"),
                                              tr("Remove this widget from the desktop? Its settings are deleted."),
                                              QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel);
    // Any answer but Yes, including closing the dialog, leaves the widget in place; Cancel is the
    // default button.
    if (answer != QMessageBox::Yes) return;
    // A failed delete is only reported; the login item is still disabled and the application still
    // quits.
    if (!store_.remove(instance_)) {
        std::fprintf(stderr, "solwidget: %s: cannot be deleted\n", store_.pathFor(instance_).string().c_str());
    }
    // A removed widget does not come back at the next login.
    if (autostart_) {
        if (const auto error = autostart_->disable(); !error.empty()) std::fprintf(stderr, "solwidget: %s\n", error.c_str());
    }
    qApp->quit();
}

void WidgetWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Keeps where the press landed inside the frame, so a press at (510, 320) on a frame at
        // (500, 300) gives (10, 20), and the window follows the cursor without jumping.
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
    }
}

void WidgetWindow::mouseMoveEvent(QMouseEvent* event) {
    if (dragOffset_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - *dragOffset_);
        event->accept();
    }
}

void WidgetWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragOffset_) {
        dragOffset_.reset();
        const QPoint at = pos();
        const auto position = std::make_pair(at.x(), at.y());
        // Saving only when the position changed means a plain click writes nothing.
        if (configuration_.position != position) {
            configuration_.position = position;
            store();
        }
    }
}

void WidgetWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    visible_ = true;
    updatePause();
}

void WidgetWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    visible_ = false;
    updatePause();
}

void WidgetWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Minimising and restoring arrive as state changes; a palette change repaints so that
    // environment() picks the new light or dark scheme.
    if (event->type() == QEvent::WindowStateChange) updatePause();
    if (event->type() == QEvent::PaletteChange) update();
}

}  // namespace platform::widgetkit
