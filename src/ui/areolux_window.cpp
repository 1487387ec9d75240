/*
 * Builds the main window: a ContentView as its central widget, a CommandMenuBar filled into its
 * menu bar from the commands, an initial size of 1180 × 760, and deletion on close.
 */
#include "ui/areolux_window.h"

#include <QMenuBar>

#include "ui/command_menu_bar.h"

namespace ui {

AreoluxWindow::AreoluxWindow(MainCommands& commands, ContentViewInputs inputs, QWidget* parent) : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Areolux"));
    content_ = new ContentView(std::move(inputs), this);
    setCentralWidget(content_);
    menuBar_ = new CommandMenuBar(commands, menuBar());
    resize(1180, 760);
}

}  // namespace ui
