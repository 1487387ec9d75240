#include "app/command_menu_bar.h"

#include <QAction>
#include <QActionGroup>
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
    for (const MenuSpec& described : commands_.menuBar()) {
        QMenu* menu = bar->addMenu(described.title);
        for (const MenuEntry& entry : described.entries) {
            QAction* action = nullptr;
            if (entry.choices != ChoiceList::none) {
                action = addChoices(*menu, entry.choices);
            } else if (entry.commandId.empty()) {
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

QAction* CommandMenuBar::addChoices(QMenu& menu, ChoiceList list)
{
    QMenu* choices = menu.addMenu(list == ChoiceList::category ? tr("Category") : tr("Map"));
    choices->setObjectName(list == ChoiceList::category ? QStringLiteral("viewCategory") : QStringLiteral("viewMap"));
    auto* group = new QActionGroup(choices);
    group->setExclusive(true);
    for (const MenuChoice& choice : commands_.choices(list)) {
        QAction* item = choices->addAction(choice.title);
        item->setCheckable(true);
        item->setData(choice.position);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, list, p = choice.position] { commands_.choose(list, p); });
    }
    // The active window's choice is checked each time the submenu opens.
    connect(choices, &QMenu::aboutToShow, this, [this, list, group] {
        const std::optional<int> now = commands_.chosen(list);
        for (QAction* a : group->actions()) a->setChecked(now && a->data().toInt() == *now);
    });
    choiceMenus_.emplace_back(choices);
    return choices->menuAction();
}

void CommandMenuBar::rebuild()
{
    for (const QPointer<QMenu>& choices : choiceMenus_) {
        if (choices) choices->menuAction()->setEnabled(commands_.chosen(ChoiceList::category).has_value());
    }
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
