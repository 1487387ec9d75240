#pragma once
// The preview window: the file's viewer (picture, model, or a message saying why it cannot be
// shown) above a bar with an info line and the controls. The file loads off the interface
// thread; the window shows "Loading…" until it is read. Escape, Space and the Close button close
// the window like the window manager's close does.

#include <QFutureWatcher>
#include <QWidget>

#include <optional>

#include "platform/preview/preview_content.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace platform::preview {

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // Starts loading `file`; placed over `owner`'s window when there is one.
    explicit PreviewWindow(const QString& file, QWidget* owner = nullptr);
    ~PreviewWindow() override;

    // The viewer or message shown (a "Loading…" placeholder until the file is read).
    QWidget* contentWidget() const { return content_; }
    bool isLoaded() const { return loaded_; }
    // Why the file is not shown, once it has been read and refused.
    const std::optional<QString>& refusal() const { return refusal_; }
    QString infoText() const;

    // Closes without reporting a dismissal.
    void closeSilently();

signals:
    // The file was read and its viewer (or message) is shown.
    void contentShown();
    // The user closed the window (key, button or window manager); emitted once.
    void dismissed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showContent(PreviewContent content);
    void setContent(QWidget* content);
    void resizeFor(QSize contentSize);
    QWidget* messageWidget(const MessageContent& message);

    QFutureWatcher<PreviewContent> loading_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
    QLabel* info_ = nullptr;
    QHBoxLayout* controls_ = nullptr;
    QSize chrome_;  // the window's size less its content's
    bool loaded_ = false;
    std::optional<QString> refusal_;
    bool reportClose_ = true;
};

}  // namespace platform::preview
