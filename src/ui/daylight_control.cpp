/*
 * Builds the daylight panel and keeps it in step with a DaylightClock. The step buttons, the Now
 * button and Enter in the field call into the clock, and the clock's instantChanged drives
 * refresh, which rewrites the field, caption, Now state and subsolar text and then re-places the
 * panel. A scene phase monitor starts and stops the clock's minute timer. An event filter on the
 * parent re-places the panel on every parent resize.
 */
#include "ui/daylight_control.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include "marstime/mars_ellipsoid.h"
#include "marstime/utc_calendar.h"
#include "platform/ui/scene_phase.h"
#include "platform/ui/text_style.h"
#include "ui/daylight_clock.h"
#include "ui/shared_colors.h"

namespace ui {

namespace {

// With TabFocus these buttons take focus from Tab but not from a click, so clicking them leaves
// keyboard focus where it was. The tip doubles as the accessible name.
QToolButton* stepButton(const QString& text, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

}  // namespace

DaylightControl::DaylightControl(DaylightClock& clock, QWidget* parent) : QFrame(parent), clock_(clock)
{
    setObjectName(QStringLiteral("daylightControl"));
    setAttribute(Qt::WA_StyledBackground, false);
    // Presses on its labels and margins are not clicks or drags on the globe beneath.
    setAttribute(Qt::WA_NoMousePropagation);

    caption_ = new QLabel(tr("Daylight at"), this);
    caption_->setFont(platform::ui::font(platform::ui::TextStyle::subheadline));
    field_ = new QLineEdit(this);
    field_->setAccessibleName(tr("Instant (UTC)"));
    field_->setToolTip(tr("An instant in UTC, such as 2026-12-14 05:30; press Enter"));
    field_->setFont(platform::ui::font(platform::ui::TextStyle::subheadline));
    // Wide enough for "2026-12-14 05:30 UTC" and no wider.
    field_->setMinimumWidth(field_->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00 UTC")) + 24);
    now_ = stepButton(tr("Now"), tr("Return to Now"), this);

    earlierSol_ = stepButton(QStringLiteral("−1 sol"), tr("One Sol Earlier"), this);
    earlierHour_ = stepButton(QStringLiteral("−1 h"), tr("One Mars Hour Earlier"), this);
    laterHour_ = stepButton(QStringLiteral("+1 h"), tr("One Mars Hour Later"), this);
    laterSol_ = stepButton(QStringLiteral("+1 sol"), tr("One Sol Later"), this);
    subsolar_ = new QLabel(this);
    subsolar_->setFont(platform::ui::font(platform::ui::TextStyle::subheadline));
    // The box never changes size with what it says: the caption and the Sun's position take the
    // width of their widest text, so the buttons stay where the pointer is.
    const QFontMetrics captionMetrics = caption_->fontMetrics();
    caption_->setFixedWidth(std::max(captionMetrics.horizontalAdvance(tr("Now")),
                                     captionMetrics.horizontalAdvance(tr("Daylight at"))));
    const QFontMetrics subsolarMetrics = subsolar_->fontMetrics();
    // The width is measured at declinations of ±88.88 and west 0.01. West 0.01 gives east 359.99,
    // so the longitude takes three whole digits and two decimals.
    subsolar_->setMinimumWidth(std::max(subsolarMetrics.horizontalAdvance(subsolarText(-88.88, 0.01)),
                                        subsolarMetrics.horizontalAdvance(subsolarText(88.88, 0.01))));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(caption_);
    top->addWidget(field_, 1);
    top->addWidget(now_);
    layout->addLayout(top);
    auto* steps = new QHBoxLayout;
    steps->setSpacing(2);
    for (QToolButton* b : {earlierSol_, earlierHour_, laterHour_, laterSol_}) steps->addWidget(b);
    steps->addStretch(1);
    layout->addLayout(steps);
    layout->addWidget(subsolar_);

    connect(earlierSol_, &QToolButton::clicked, this, [this] { clock_.stepBy(-DaylightClock::solSeconds); });
    connect(earlierHour_, &QToolButton::clicked, this, [this] { clock_.stepBy(-DaylightClock::marsHourSeconds); });
    connect(laterHour_, &QToolButton::clicked, this, [this] { clock_.stepBy(DaylightClock::marsHourSeconds); });
    connect(laterSol_, &QToolButton::clicked, this, [this] { clock_.stepBy(DaylightClock::solSeconds); });
    connect(now_, &QToolButton::clicked, this, [this] {
        // Clearing the modified flag lets the refresh that follows overwrite whatever was half
        // typed.
        field_->setModified(false);
        clock_.followNow();
    });
    connect(field_, &QLineEdit::returnPressed, this, &DaylightControl::applyTypedInstant);
    // Editing the text removes the error border left by a rejected Enter.
    connect(field_, &QLineEdit::textEdited, this, [this] { field_->setStyleSheet(QString()); });
    connect(&clock_, &DaylightClock::instantChanged, this, &DaylightControl::refresh);

    // The minute timer runs while this control is in a window in use.
    phase_ = new platform::ui::ScenePhaseMonitor(this);
    connect(phase_, &platform::ui::ScenePhaseMonitor::phaseChanged, this,
            [this](platform::ui::ScenePhase phase) { clock_.setRunning(phase == platform::ui::ScenePhase::active); });

    // Sends the parent's resize events to eventFilter, which keeps the panel in its corner.
    if (parent) parent->installEventFilter(this);
    subsolar_->setForegroundRole(QPalette::PlaceholderText);
    // The texts are filled before the size hint is read, so the first placement uses the final
    // size.
    refresh();
    place();
}

QString DaylightControl::instantText(double instant)
{
    const std::optional<marstime::UtcFields> f = marstime::utcFields(instant);
    // An instant that utcFields cannot convert gives an empty string.
    if (!f) return QString();
    return QStringLiteral("%1-%2-%3 %4:%5 UTC")
        .arg(f->year, 4, 10, QLatin1Char('0'))
        .arg(f->month, 2, 10, QLatin1Char('0'))
        .arg(f->day, 2, 10, QLatin1Char('0'))
        .arg(f->hour, 2, 10, QLatin1Char('0'))
        .arg(f->minute, 2, 10, QLatin1Char('0'));
}

std::optional<double> DaylightControl::parseInstant(const QString& text)
{
    // Accepts, for example, "2026-12-14T05:30:07Z" or " 2026-12-14 05:30 utc ". The static pattern
    // is compiled only once.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{4})-(\d{2})-(\d{2})[Tt ]\s*(\d{2}):(\d{2})(?::(\d{2}))?\s*(?:UTC|utc|Z|z)?\s*$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;
    marstime::UtcFields f;
    f.year = m.captured(1).toInt();
    f.month = m.captured(2).toInt();
    f.day = m.captured(3).toInt();
    f.hour = m.captured(4).toInt();
    f.minute = m.captured(5).toInt();
    f.second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    // The pattern admits any two digits, so times like 24:00 or 05:60 are turned away here. Month
    // and day are left to utcInstant, whose result is returned as is.
    if (f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
    return marstime::utcInstant(f);
}

QString DaylightControl::subsolarText(double declination, double westLongitude)
{
    const double latitude = marstime::planetocentricLatitude(declination);
    // Turns west longitude into east in [0, 360). West 165.12 gives 194.88, west 0 gives 0, and
    // west 400 gives −40, which then wraps to 320.
    double east = std::fmod(360 - westLongitude, 360.0);
    if (east < 0) east += 360;
    return tr("Sun overhead at %1° %2 %3° E")
        .arg(std::fabs(latitude), 0, 'f', 2)
        .arg(latitude < 0 ? QStringLiteral("S") : QStringLiteral("N"))
        .arg(east, 0, 'f', 2);
}

void DaylightControl::refresh()
{
    // The minute moving on must not overwrite what the user is typing.
    const bool typing = field_->hasFocus() && field_->isModified() && clock_.followsNow();
    // A half-typed text is kept only while following now. A held instant always rewrites the
    // field.
    if (!typing) field_->setText(instantText(clock_.instant()));
    // Every refresh also drops the red border of a rejected entry.
    field_->setStyleSheet(QString());
    // Now can be pressed only while an instant is held.
    now_->setEnabled(!clock_.followsNow());
    caption_->setText(clock_.followsNow() ? tr("Now") : tr("Daylight at"));
    const marstime::SunPosition& sun = clock_.sun();
    subsolar_->setText(subsolarText(sun.declination, sun.subsolarLongitudeWest));
    place();
}

void DaylightControl::applyTypedInstant()
{
    const std::optional<double> typed = parseInstant(field_->text());
    // The end is excluded, so 3001-01-01 00:00 itself is rejected, matching the clock's own range.
    if (!typed || *typed < DaylightClock::firstInstant || *typed >= DaylightClock::endInstant) {
        // Kept for correcting; the globe stays at the instant it shows.
        field_->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #d9463c; }"));
        field_->setToolTip(tr("Type a UTC instant from 1961 to 3000, such as 2026-12-14 05:30"));
        return;
    }
    field_->setToolTip(tr("An instant in UTC, such as 2026-12-14 05:30; press Enter"));
    clock_.setInstant(*typed);
    // The field is rewritten from the clock, so a typed "05:30:45" shows as "05:30 UTC".
    field_->setText(instantText(clock_.instant()));
    // Done with typing: the keys go back to the globe (and the window's shortcuts with them).
    if (parentWidget()) parentWidget()->setFocus(Qt::OtherFocusReason);
}

void DaylightControl::place()
{
    if (!parentWidget()) return;
    const QSize size = sizeHint();
    resize(size);
    // The right-hand corner: the map's legend takes the left one.
    move(parentWidget()->width() - size.width() - margin, parentWidget()->height() - size.height() - margin);
    // Raising the panel keeps it above the parent's other children.
    raise();
}

void DaylightControl::paintEvent(QPaintEvent*)
{
    // The window's own background, a little translucent over the black around the globe, with
    // rounded corners and a hairline edge: follows light and dark themes as they change.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::Window);
    // An opacity of 235 out of 255 lets a trace of the black around the globe show through.
    fill.setAlpha(235);
    painter.setPen(QPen(sharedColor(SharedColor::separator, palette()), 1));
    painter.setBrush(fill);
    // The half-point inset puts the 1-point pen on whole pixels inside the widget, instead of half
    // of it being clipped at the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

bool DaylightControl::eventFilter(QObject* watched, QEvent* event)
{
    // Only the parent's resizes re-place the panel. The base filter's answer is returned for every
    // event.
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QFrame::eventFilter(watched, event);
}

}  // namespace ui
