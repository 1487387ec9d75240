#include "app/command_menu_bar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/main_commands.h"

namespace ui {

CommandMenuBar::CommandMenuBar(MainCommands& commands, QMenuBar* bar) : QObject(bar), commands_(commands), bar_(bar)
{
    const std::vector<MenuSpec> specs = commands_.menuBar();
    for (std::size_t m = 0; m < specs.size(); ++m) {
        QMenu* menu = bar->addMenu(specs[m].title);
        menus_.emplace_back(menu);
        for (std::size_t g = 0; g < specs[m].groups.size(); ++g) {
            for (const MenuEntry& entry : specs[m].groups[g].entries) {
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
                items_.push_back({action, entry.commandId, m, g});
            }
        }
    }
    connect(&commands_, &MainCommands::itemsChanged, this, &CommandMenuBar::rebuild);
    rebuild();
}

void CommandMenuBar::rebuild()
{
    const std::vector<MenuSpec> specs = commands_.menuBar();
    std::vector<bool> menuHasItems(menus_.size(), false);
    for (const Item& item : items_) {
        if (!item.action) continue;
        const MenuGroup& group = specs[item.menu].groups[item.group];
        const bool present = !group.present || group.present();
        item.action->setVisible(present);
        if (item.commandId.empty()) continue;
        const Command* command = commands_.registry().find(item.commandId);
        item.action->setText(command->currentTitle());
        item.action->setEnabled(present && command->isEnabled());
        if (command->checked) item.action->setChecked(command->checked());
        menuHasItems[item.menu] = menuHasItems[item.menu] || present;
    }
    // A menu left without items (Edit, with no Areolux window active) leaves the bar.
    for (std::size_t m = 0; m < menus_.size(); ++m) {
        if (menus_[m]) menus_[m]->menuAction()->setVisible(menuHasItems[m]);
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
