#pragma once
// The app's one window kind: a main window titled "Areolux" whose content is a ContentView and
// whose menu bar is built from the app's command set. It deletes itself when closed, taking its
// ContentView (and with it the window's SceneData and SceneCoordinator) along.

#include <QMainWindow>

#include "ui/content_view.h"

namespace ui {

class CommandMenuBar;
class MainCommands;

class AreoluxWindow : public QMainWindow {
    Q_OBJECT
public:
    AreoluxWindow(MainCommands& commands, ContentViewInputs inputs, QWidget* parent = nullptr);

    ContentView& contentView() { return *content_; }
    CommandMenuBar& commandMenuBar() { return *menuBar_; }

private:
    ContentView* content_ = nullptr;
    CommandMenuBar* menuBar_ = nullptr;
};

}  // namespace ui
