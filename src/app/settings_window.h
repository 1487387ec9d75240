#pragma once
// The app's Settings window, opened by "Preferences..." and by the sidebar's "Settings": the
// data sources with their credits and licences, the renderer in use, and every keyboard
// shortcut as the command registry defines it. It changes and stores nothing (the app persists
// nothing). One per app; opening it again raises it.

#include <functional>

#include <QDialog>

#include "app/renderer_description.h"

class QFormLayout;
class QLabel;
class QTabWidget;
class QTreeWidget;

namespace ui {

class MainCommands;

class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    // `describeRenderer` is asked once, when the window is first shown.
    explicit SettingsWindow(const MainCommands& commands,
                            std::function<RendererDescription()> describeRenderer = describeSceneRenderer,
                            QWidget* parent = nullptr);

    QTabWidget& pages() { return *pages_; }
    QTreeWidget& shortcutList() { return *shortcuts_; }
    // The renderer's rows as shown: "Vendor", "Renderer", "OpenGL", "Multisampling".
    QString rendererField(const QString& name) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildSourcesPage();
    QWidget* buildRendererPage();
    QWidget* buildShortcutsPage(const MainCommands& commands);
    void fillRenderer();

    std::function<RendererDescription()> describeRenderer_;
    bool rendererShown_ = false;
    QTabWidget* pages_ = nullptr;
    QFormLayout* rendererForm_ = nullptr;
    QTreeWidget* shortcuts_ = nullptr;
};

}  // namespace ui
