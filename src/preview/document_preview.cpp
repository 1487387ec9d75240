/*
 * Keeps at most one PreviewWindow for the current document. setDocument closes the old window
 * silently before opening the next. Only a dismissal from the window still tracked clears the
 * document and emits documentChanged, then dismissed.
 */
#include "preview/document_preview.h"

#include "preview/preview_window.h"

namespace preview {

DocumentPreview::DocumentPreview(QWidget* owner) : QObject(owner), owner_(owner) {}

DocumentPreview::~DocumentPreview() { closeSilently(); }

void DocumentPreview::setDocument(std::optional<QString> file) {
    closeSilently();
    document_ = std::move(file);
    if (document_) open(*document_);
    Q_EMIT documentChanged();
}

void DocumentPreview::open(const QString& file) {
    auto* window = new PreviewWindow(file, owner_);
    window_ = window;
    connect(window, &PreviewWindow::dismissed, this, [this, window] { windowClosed(window); });
    window->show();
}

void DocumentPreview::closeSilently() {
    if (auto* window = qobject_cast<PreviewWindow*>(window_.data())) {
        window_ = nullptr;
        window->closeSilently();
    }
}

void DocumentPreview::windowClosed(QWidget* window) {
    // closeSilently clears window_ before closing, so any dismissal the replaced window still
    // sends fails this check.
    if (window != window_) return;
    window_ = nullptr;
    document_.reset();
    Q_EMIT documentChanged();
    Q_EMIT dismissed();
}

}  // namespace preview
