#pragma once
// The menu bar of one Areolux window, built from the app's one command set. Every window
// carries the same bar; each rebuild (MainCommands::itemsChanged) sets the items' titles and
// enabled states afresh from the command registry. The bar's actions carry the
// window-wide shortcuts, so they work in every Areolux window whichever widget has the focus:
// a text field keeps only the keys it edits with (typing, copy, cut, paste, undo, redo, select
// all, moving and deleting by word), not the emacs-style keys X11 adds (Ctrl+E, Ctrl+U…).

#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QMenuBar;

namespace ui {

class MainCommands;
enum class ChoiceList;

class CommandMenuBar : public QObject {
    Q_OBJECT
public:
    // Fills `bar` (which it does not own) and keeps it current.
    CommandMenuBar(MainCommands& commands, QMenuBar* bar);

    // Applies the command set's current state to every item.
    void rebuild();

    // The action standing for a command in this bar (null when it has none).
    QAction* action(const std::string& commandId) const;

protected:
    // Lets a window command's key through from a text field of the bar's window unless the field
    // edits with it (see fieldEditsWith).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A submenu listing `list`'s choices in `menu`; returns its action.
    QAction* addChoices(QMenu& menu, ChoiceList list);

    struct Item {
        QPointer<QAction> action;
        std::string commandId;  // empty for a divider
    };

    MainCommands& commands_;
    QPointer<QMenuBar> bar_;
    std::vector<Item> items_;
    std::vector<QPointer<QMenu>> choiceMenus_;
};

}  // namespace ui
