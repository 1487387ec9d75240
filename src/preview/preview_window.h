#pragma once
// The preview window: the file's viewer (picture, model, or a message saying why it cannot be
// shown) above a bar with an info line and the controls. The file loads off the interface
// thread; the window shows "Loading…" until it is read. Escape, Space and the Close button close
// the window like the window manager's close does; closing it while the file loads cancels the
// load. Whatever the load ends in (running out of memory included) the window shows a message.

#include <QFutureWatcher>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "preview/preview_content.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace preview {

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // How the file is read (on a worker thread): loadPreviewContent, or a stand-in in tests.
    using Loader = std::function<PreviewContent(const QString& file, const std::atomic<bool>* cancelled)>;

    // Starts loading `file`; placed over `owner`'s window when there is one.
    explicit PreviewWindow(const QString& file, QWidget* owner = nullptr, Loader loader = {});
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
    // Set when the window closes; shared with the load, which may outlive the window.
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
    QLabel* info_ = nullptr;
    QHBoxLayout* controls_ = nullptr;
    QSize chrome_;  // the window's size less its content's
    bool loaded_ = false;
    std::optional<QString> refusal_;
    bool reportClose_ = true;
};

}  // namespace preview
