#pragma once
// Every command of the app in one place: a stable identifier, the title as it reads now, the
// keyboard shortcuts (a shifted key in each form a keyboard layout may deliver it), whether it
// is enabled now, and what it does. The menu bars and the Settings window's list of shortcuts
// read it; nothing else defines a shortcut.
//
// Scope says where the keys work: window-wide commands work whichever widget of an Areolux
// window has the keyboard focus and are carried by the menu bar; the globe's and the list's
// keys are handled by those views while they have the focus and are listed here so that the
// user can look them up (they have no action of their own).

#include <functional>
#include <string>
#include <vector>

#include <QKeySequence>
#include <QList>
#include <QString>

namespace ui {

enum class CommandScope {
    window,         // menu commands, window-wide
    globe,          // the globe view with the keyboard focus
    landmarkList,   // the landmark list with the keyboard focus
};

struct Command {
    std::string id;                   // stable, e.g. "scene.nextCategory"
    CommandScope scope = CommandScope::window;
    std::function<QString()> title;   // evaluated each time the menus are rebuilt
    QList<QKeySequence> shortcuts;    // the first is the one shown; all of them work
    std::function<bool()> enabled;    // null: always enabled
    std::function<void()> action;     // null: handled by a view (globe and list keys)
    QString shortcutDescription;      // for keys a sequence cannot name (type-ahead); optional
    QString listName;                 // the name in the shortcuts list when the title changes
    std::function<bool()> checked;    // null: not a checkable item; else whether it is on now

    QString currentTitle() const { return title ? title() : QString(); }
    QString nameInLists() const { return listName.isEmpty() ? currentTitle().trimmed() : listName; }
    bool isEnabled() const { return !enabled || enabled(); }
};

class CommandRegistry {
public:
    // Adds a command; its id must be new.
    void add(Command command);

    // The command with this id, or null.
    const Command* find(const std::string& id) const;
    const std::vector<Command>& commands() const { return commands_; }

    // Pairs of commands whose shortcuts would collide: two window commands sharing a key, a
    // window command sharing a key with a view's key, or two commands of one view sharing one.
    // Empty for a sound registry.
    std::vector<std::pair<std::string, std::string>> shortcutConflicts() const;

private:
    std::vector<Command> commands_;
};

// The text a user reads for a key sequence ("Ctrl+Shift+C"), in the desktop's notation.
QString shortcutText(const QKeySequence& sequence);

}  // namespace ui
