#pragma once
// What a popover and a sheet have in common: a panel presented over the content of the window
// that holds its owner, showing one content widget, bound to a flag.
//
// A presentation is a child widget of the owner's top-level window (it draws over the sidebar,
// toolbars and everything else, and moves with the window). It follows the window's size,
// closes on Escape while its window is active, and tells the owner when the user closes it
// (userDismissed), so the owner can set its flag back to false. Programmatic closing
// (setPresented(false)) reports nothing.

#include <QPointer>
#include <QWidget>

#include <optional>

#include "platform/ui/observable_value.h"

namespace platform::ui {

class Presentation : public QWidget {
    Q_OBJECT
public:
    ~Presentation() override;

    // The widget shown in the panel; the presentation takes it over (a widget shown by another
    // presentation moves here). Null removes nothing and shows an empty panel.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    // Shows (placing, raising and focusing the panel) or hides the presentation.
    void setPresented(bool presented);
    bool isPresented() const { return presented_; }

    // Shows while `isPresented` is true; closing by the user sets it back to false.
    void bind(Binding<bool> isPresented);

    // Closes as the user would (Escape, a click outside, a close button): hides and reports.
    void dismiss();

    // Space between the panel's edge and the content, in points (default 16 on every side).
    void setContentMargins(int points);
    // The smallest panel (content and margins) the presentation asks for, in points; it still
    // shrinks to fit a small window.
    void setMinimumPanelSize(QSize points);
    QSize minimumPanelSize() const { return minimumPanelSize_; }

    // The panel's rectangle in this widget's coordinates (where the content and its margins are).
    virtual QRect panelRect() const = 0;

Q_SIGNALS:
    // The user closed the presentation; it is hidden by now.
    void userDismissed();

protected:
    // `owner` is the widget the presentation belongs to; it must be in a window already or be
    // placed in one before the first presentation.
    explicit Presentation(QWidget* owner);

    QWidget* owner() const { return owner_; }
    QWidget* panel() const { return panel_; }
    // The panel's wished size: the content's size hint with margins, at least minimumPanelSize().
    QSize wishedPanelSize() const;
    // Modal presentations keep key presses from the rest of their window.
    virtual bool isModal() const = 0;
    // Sets this widget's geometry in the window and the panel's place inside it.
    virtual void place() = 0;
    // A mouse press at `globalPosition` outside the panel while presented; true consumes it.
    virtual bool pressedOutside(const QPoint& globalPosition) = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachToWindow();

    QPointer<QWidget> owner_;
    QPointer<QWidget> window_;
    QWidget* panel_;
    QPointer<QWidget> content_;
    bool presented_ = false;
    QSize minimumPanelSize_;
    std::optional<Binding<bool>> binding_;
    Subscription bindingSubscription_;
};

}  // namespace platform::ui
