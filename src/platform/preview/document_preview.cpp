/*
 * Keeps at most one preview window open for the chosen document. setDocument closes any current
 * window without a report, then opens one for the new file. A window the user closes clears the
 * document and emits documentChanged and then dismissed. Each window holds a callback that it
 * calls at most once from closeEvent, and clearing that callback before closing is what makes a
 * close silent.
 */
#include "platform/preview/document_preview.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace platform::preview {
namespace {

// A plain window naming the file; it reports its own closing once, however it is closed.
class PreviewWindow : public QWidget {
public:
    PreviewWindow(const QString& file, std::function<void(QWidget*)> closed)
        : closed_(std::move(closed))
    {
        // The window frees itself when it is closed; nothing in this file deletes it.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QFileInfo(file).fileName());
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(QFileInfo(file).fileName(), this);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        resize(640, 480);
    }

    void closeSilently()
    {
        closed_ = nullptr;
        close();
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // std::exchange empties the callback before calling it, so a second close event on the
        // same window reports nothing.
        if (auto closed = std::exchange(closed_, nullptr)) {
            closed(this);
        }
        QWidget::closeEvent(event);
    }

private:
    std::function<void(QWidget*)> closed_;
};

}  // namespace

DocumentPreview::DocumentPreview(QWidget* owner) : QObject(owner), owner_(owner) {}

DocumentPreview::~DocumentPreview()
{
    // Closing silently here keeps the destructor from running windowClosed and emitting signals
    // while the object is being torn down.
    closeSilently();
}

void DocumentPreview::setDocument(std::optional<QString> file)
{
    // The old window goes away unreported, so replacing the document emits documentChanged once
    // and never dismissed.
    closeSilently();
    document_ = std::move(file);
    if (document_) {
        open(*document_);
    }
    Q_EMIT documentChanged();
}

void DocumentPreview::open(const QString& file)
{
    auto* window = new PreviewWindow(file, [this](QWidget* closed) { windowClosed(closed); });
    window_ = window;
    window->show();
}

void DocumentPreview::closeSilently()
{
    if (auto* window = static_cast<PreviewWindow*>(window_.data())) {
        // window_ is cleared before the close, so nothing that runs during it still sees this
        // window as the current one.
        window_ = nullptr;
        window->closeSilently();
    }
}

void DocumentPreview::windowClosed(QWidget* window)
{
    // A report from a window that is no longer the current one, such as one replaced by
    // setDocument, is ignored.
    if (window != window_) {
        return;
    }
    window_ = nullptr;
    document_.reset();
    Q_EMIT documentChanged();
    Q_EMIT dismissed();
}

}  // namespace platform::preview
