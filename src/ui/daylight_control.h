#pragma once
// The globe's time control while daylight is on: a small panel in the corner of the globe
// that shows the instant the daylight is for (UTC) and the point the Sun stands over, takes a
// typed UTC instant ("2026-12-14 05:30"; Enter applies it and hands the keys back to the globe),
// steps by one sol or one Mars hour either way, and returns to now. Its size never changes with
// what it says, so its buttons stay under the pointer. It also runs its clock's minute timer while it is shown in a
// window in use (scene phase active), and only then.
//
// It places itself at the bottom-right corner of its parent, the globe (the map's legend is at
// the left), and follows the parent's size; presses on it never reach the globe.

#include <optional>

#include <QFrame>

class QLabel;
class QLineEdit;
class QToolButton;

namespace platform::ui {
class ScenePhaseMonitor;
}

namespace ui {

class DaylightClock;

class DaylightControl final : public QFrame {
    Q_OBJECT
public:
    // `clock` must outlive the control.
    DaylightControl(DaylightClock& clock, QWidget* parent);

    static constexpr int margin = 12;  // points from the parent's corner

    // "2026-12-14 05:30 UTC" (seconds dropped).
    static QString instantText(double instant);
    // The instant of a typed text: "YYYY-MM-DD hh:mm[:ss]" with a space or T between date and
    // time and an optional " UTC" or "Z"; nothing for any other text or a date the calendar
    // does not have.
    static std::optional<double> parseInstant(const QString& text);
    // "Sun overhead at 14.53° N 194.88° E": the subsolar point as the app writes positions
    // (planetocentric latitude, east longitude 0–360).
    static QString subsolarText(double declination, double westLongitude);

    // --- Parts, for tests ---
    QLineEdit& instantField() const { return *field_; }
    QToolButton& nowButton() const { return *now_; }
    QToolButton& earlierSolButton() const { return *earlierSol_; }
    QToolButton& earlierHourButton() const { return *earlierHour_; }
    QToolButton& laterHourButton() const { return *laterHour_; }
    QToolButton& laterSolButton() const { return *laterSol_; }
    QLabel& subsolarLabel() const { return *subsolar_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void applyTypedInstant();
    void place();

    DaylightClock& clock_;
    QLineEdit* field_;
    QToolButton* now_;
    QToolButton* earlierSol_;
    QToolButton* earlierHour_;
    QToolButton* laterHour_;
    QToolButton* laterSol_;
    QLabel* subsolar_;
    QLabel* caption_;
    platform::ui::ScenePhaseMonitor* phase_;
};

}  // namespace ui
