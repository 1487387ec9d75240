#pragma once
// "Export Image…": saves what a window's globe shows as a PNG or JPEG picture.
//
// The steps, none of which blocks the window while it waits for the user:
//   1. a small dialog asks for the size: the globe's size on screen (in device pixels) or a
//      chosen width and height, each up to 8192;
//   2. a file dialog asks where (PNG or JPEG, by the chosen filter or the name's suffix); it
//      starts in the Pictures folder each time (the home folder where there is none) and
//      remembers nothing;
//   3. the globe is drawn offscreen with 4× multisampling and written with libvips; for pictures
//      of more than a few million pixels a progress dialog shows while that runs;
//   4. a path that cannot be written gets a message saying why; nothing is left behind. A
//      picture written is reported by finished(), which the window's status line says.

#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class QDialog;

class QRadioButton;
class QSpinBox;
class QWidget;

namespace globe {
class MarsView;
}

namespace ui {

class GlobeImageExport : public QObject {
    Q_OBJECT
public:
    // `view` is the window's globe; its dialogs are window-modal to `window`.
    GlobeImageExport(globe::MarsView& view, QWidget& window);

    // Step 1; again while a step is open, that step is raised instead.
    void start();

    // Steps 3 and 4 on their own: draws `pixels` of the globe and writes `file` (its suffix says
    // PNG or JPEG). Returns the message for the user when it fails, else an empty string.
    QString write(QSize pixels, const QString& file);

    // Where the file dialog starts: the user's Pictures folder, or home when it does not exist.
    static QString startFolder();

    // The globe's size on screen in device pixels.
    QSize windowPixels() const;

    // For tests: the dialogs of the steps while they are open.
    QDialog* sizeDialog() const { return sizeDialog_; }
    QFileDialog* fileDialog() const { return fileDialog_; }

Q_SIGNALS:
    // After step 4: the file written, or the message shown (an empty file then).
    void finished(const QString& file, const QString& error);

private:
    void askForFile(QSize pixels);

    globe::MarsView& view_;
    QWidget& window_;
    QPointer<QDialog> sizeDialog_;
    QPointer<QFileDialog> fileDialog_;
    QRadioButton* windowSize_ = nullptr;
    QSpinBox* width_ = nullptr;
    QSpinBox* height_ = nullptr;
};

}  // namespace ui
