#pragma once
// The menu bar of one Areolux window, built from the app's one command set. Every window
// carries the same bar; each rebuild (MainCommands::itemsChanged) sets the items' titles,
// enabled states and presence afresh from the command registry. The bar's actions carry the
// window-wide shortcuts, so they work in every Areolux window whichever widget has the focus.

#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QMenuBar;

namespace ui {

class MainCommands;
struct MenuGroup;

class CommandMenuBar : public QObject {
    Q_OBJECT
public:
    // Fills `bar` (which it does not own) and keeps it current.
    CommandMenuBar(MainCommands& commands, QMenuBar* bar);

    // Applies the command set's current state to every item.
    void rebuild();

    // The action standing for a command in this bar (null when it has none).
    QAction* action(const std::string& commandId) const;

private:
    struct Item {
        QPointer<QAction> action;
        std::string commandId;  // empty for a divider
        std::size_t menu = 0;
        std::size_t group = 0;
    };

    MainCommands& commands_;
    QPointer<QMenuBar> bar_;
    std::vector<QPointer<QMenu>> menus_;
    std::vector<Item> items_;
};

}  // namespace ui
