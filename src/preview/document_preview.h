#pragma once
// The file preview, bound to an optional document the way a view binds it: while the document is
// present its file is shown in a preview window of its own; when the user closes that window the
// document becomes absent and dismissed() is emitted, exactly once per shown document.
//
// The window chooses its viewer by the file's content: pictures in the picture viewer, USDZ
// packages and USD text layers in the model viewer, and for anything else (or a damaged file) a
// message saying why it cannot be shown (preview_window.h).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace preview {

class DocumentPreview : public QObject {
    Q_OBJECT
public:
    // `owner` is the window the preview belongs to (may be null); the preview is placed over it.
    explicit DocumentPreview(QWidget* owner = nullptr);
    // Closes a shown preview without reporting a dismissal.
    ~DocumentPreview() override;

    const std::optional<QString>& document() const { return document_; }
    // A present file is shown (another file replaces the one shown); absent closes the preview
    // without reporting a dismissal.
    void setDocument(std::optional<QString> file);

    // The preview window while one is shown, else null (a PreviewWindow).
    QWidget* window() const { return window_; }

Q_SIGNALS:
    void documentChanged();
    // The user closed the preview (key, button or window manager); document() is absent by now.
    void dismissed();

private:
    void open(const QString& file);
    void closeSilently();
    void windowClosed(QWidget* window);

    QPointer<QWidget> owner_;
    QPointer<QWidget> window_;
    std::optional<QString> document_;
};

}  // namespace preview
