#include "app/command_menu_bar.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "app/main_commands.h"

namespace ui {
namespace {

// The keys a text field edits with, as every desktop user knows them: typing and moving
// (no modifier but Shift) and the standard editing keys. Any other key a window command carries
// belongs to the window, the emacs-style keys X11 adds to fields (Ctrl+E, Ctrl+U…) included.
bool fieldEditsWith(QKeyEvent* key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) return true;
    for (const QKeySequence::StandardKey editing :
         {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo,
          QKeySequence::SelectAll, QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
          QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord, QKeySequence::DeleteStartOfWord,
          QKeySequence::DeleteEndOfWord}) {
        if (key->matches(editing)) return true;
    }
    return false;
}

}  // namespace

CommandMenuBar::CommandMenuBar(MainCommands& commands, QMenuBar* bar) : QObject(bar), commands_(commands), bar_(bar)
{
    for (const MenuSpec& spec : commands_.menuBar()) {
        QMenu* menu = bar->addMenu(spec.title);
        for (const MenuEntry& entry : spec.entries) {
            QAction* action = nullptr;
            if (entry.commandId.empty()) {
                action = menu->addSeparator();
            } else {
                const Command* command = commands_.registry().find(entry.commandId);
                if (!command) continue;
                action = menu->addAction(command->currentTitle());
                action->setShortcuts(command->shortcuts);
                // The bar lives in its window: the keys work there, whatever has the focus.
                action->setShortcutContext(Qt::WindowShortcut);
                action->setMenuRole(QAction::NoRole);
                action->setCheckable(bool(command->checked));
                const std::string id = entry.commandId;
                connect(action, &QAction::triggered, this, [this, id] {
                    // Looked up at trigger time: the registry is the one place of the action.
                    if (const Command* c = commands_.registry().find(id); c && c->action && c->isEnabled()) {
                        c->action();
                    }
                });
            }
            items_.push_back({action, entry.commandId});
        }
    }
    connect(&commands_, &MainCommands::itemsChanged, this, &CommandMenuBar::rebuild);
    rebuild();
    // A field takes its keys first (a shortcut override); only the app sees that event for every
    // widget of this window.
    qApp->installEventFilter(this);
}

bool CommandMenuBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride || !bar_) return false;
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field || field->window() != bar_->window()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (fieldEditsWith(key)) return false;
    const QKeySequence typed(key->keyCombination());
    for (const Item& item : items_) {
        if (!item.action || !item.action->isEnabled()) continue;
        for (const QKeySequence& shortcut : item.action->shortcuts()) {
            if (shortcut.matches(typed) == QKeySequence::ExactMatch) {
                event->ignore();  // not the field's: the window's shortcut runs
                return true;
            }
        }
    }
    return false;
}

void CommandMenuBar::rebuild()
{
    // Titles, enabled and checked states only: the items themselves never come or go.
    for (const Item& item : items_) {
        if (!item.action || item.commandId.empty()) continue;
        const Command* command = commands_.registry().find(item.commandId);
        item.action->setText(command->currentTitle());
        item.action->setEnabled(command->isEnabled());
        if (command->checked) item.action->setChecked(command->checked());
    }
}

QAction* CommandMenuBar::action(const std::string& commandId) const
{
    for (const Item& item : items_) {
        if (item.commandId == commandId) return item.action;
    }
    return nullptr;
}

}  // namespace ui
