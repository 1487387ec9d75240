/*
 * Exports the globe through a chain of window-modal dialogs opened with open(), so no step blocks
 * the window. start builds a size dialog; accepting it calls askForFile with the pixel size, and
 * the file dialog's fileSelected calls write. write renders the globe offscreen through the view's
 * coordinator and writes the file on a worker thread. The dialogs delete themselves on close and
 * are tracked by QPointers, so start can raise an open one instead of building another. Each
 * completed save attempt ends with finished, which carries the file or the error shown.
 */
#include "app/globe_image_export.h"

#include <memory>
#include <optional>
#include <string>

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>

#include "globe/view/globe_picture.h"
#include "globe/view/mars_view.h"
#include "imaging/picture_file.h"

namespace ui {
namespace {

// Larger pictures get a progress dialog: drawing and writing them takes more than a moment.
constexpr qint64 progressFromPixels = 4'000'000;

// askForFile compares the selected filter against jpegFilter to pick the default suffix, so it
// must be the same text handed to the dialog.
const QString pngFilter = QStringLiteral("PNG image (*.png)");
const QString jpegFilter = QStringLiteral("JPEG image (*.jpg *.jpeg)");

}  // namespace

GlobeImageExport::GlobeImageExport(globe::MarsView& view, QWidget& window) : QObject(&window), view_(view), window_(window)
{
}

QSize GlobeImageExport::windowPixels() const
{
    // For example, a 400 × 300 view at ratio 2 gives 800 × 600. qMax keeps each side at least 1
    // for a zero-sized view.
    const qreal ratio = view_.devicePixelRatioF();
    return QSize(qMax(1, qRound(view_.width() * ratio)), qMax(1, qRound(view_.height() * ratio)));
}

void GlobeImageExport::start()
{
    // A QPointer becomes null once its dialog is deleted on close. A visible dialog is brought to
    // front instead of starting over.
    for (QWidget* open : {static_cast<QWidget*>(sizeDialog_.data()), static_cast<QWidget*>(fileDialog_.data())}) {
        if (open && open->isVisible()) {
            open->raise();
            open->activateWindow();
            return;
        }
    }
    // Computed once, so the radio label and the accept lambda, which captures it by value, agree
    // even if the window is resized meanwhile.
    const QSize onScreen = windowPixels();
    auto* dialog = new QDialog(&window_);
    dialog->setObjectName(QStringLiteral("exportSizeDialog"));
    dialog->setWindowTitle(tr("Export Image"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);

    windowSize_ = new QRadioButton(tr("Window size (%1 × %2 pixels)").arg(onScreen.width()).arg(onScreen.height()), dialog);
    windowSize_->setObjectName(QStringLiteral("windowSize"));
    auto* chosen = new QRadioButton(tr("Chosen size:"), dialog);
    chosen->setObjectName(QStringLiteral("chosenSize"));
    auto* group = new QButtonGroup(dialog);
    group->addButton(windowSize_);
    group->addButton(chosen);
    windowSize_->setChecked(true);
    width_ = new QSpinBox(dialog);
    height_ = new QSpinBox(dialog);
    width_->setObjectName(QStringLiteral("exportWidth"));
    height_->setObjectName(QStringLiteral("exportHeight"));
    for (QSpinBox* side : {width_, height_}) {
        // Each side runs from 1 to largestGlobePictureSide.
        side->setRange(1, globe::largestGlobePictureSide);
        side->setSuffix(tr(" px"));
        side->setEnabled(false);
        // The spin boxes are enabled only while "Chosen size" is checked, following its toggled
        // signal.
        connect(chosen, &QRadioButton::toggled, side, &QSpinBox::setEnabled);
    }
    // The chosen size starts at twice the window's, within the limit.
    width_->setValue(qMin(onScreen.width() * 2, globe::largestGlobePictureSide));
    // For example, an 800 × 600 view starts at 1600 × 1200, and any side above the limit is
    // clipped to it.
    height_->setValue(qMin(onScreen.height() * 2, globe::largestGlobePictureSide));
    width_->setAccessibleName(tr("Width"));
    height_->setAccessibleName(tr("Height"));

    auto* sides = new QHBoxLayout;
    sides->addWidget(width_);
    sides->addWidget(new QLabel(QStringLiteral("×"), dialog));
    sides->addWidget(height_);
    sides->addStretch(1);
    auto* note = new QLabel(tr("The picture shows the globe as the window does, framed the same way."), dialog);
    note->setForegroundRole(QPalette::PlaceholderText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Export…"));
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(windowSize_);
    layout->addWidget(chosen);
    layout->addLayout(sides);
    layout->addWidget(note);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(dialog, &QDialog::accepted, this, [this, onScreen] {
        // The members are read when accepted fires, while the dialog and its children still exist.
        // They are overwritten by the next start.
        askForFile(windowSize_->isChecked() ? onScreen : QSize(width_->value(), height_->value()));
    });
    sizeDialog_ = dialog;
    dialog->open();
}

void GlobeImageExport::askForFile(QSize pixels)
{
    // The Qt dialog, not the desktop's: the desktop's would keep a list of recent files, and the
    // app persists nothing (what Qt's own dialog keeps goes to a folder of the running process).
    auto* dialog = new QFileDialog(&window_, tr("Export Image"), startFolder(), pngFilter + QStringLiteral(";;") + jpegFilter);
    dialog->setObjectName(QStringLiteral("exportFileDialog"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setDefaultSuffix(QStringLiteral("png"));
    // The window title's part before " — " becomes the suggested name, so "Gale — Areolux"
    // suggests "Gale.png". An empty title or the bare app name gives "Mars".
    const QString title = window_.windowTitle().section(QStringLiteral(" — "), 0, 0).trimmed();
    dialog->selectFile((title.isEmpty() || title == QStringLiteral("Areolux") ? QStringLiteral("Mars") : title) +
                       QStringLiteral(".png"));
    connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString& filter) {
        // Changing the filter changes the suffix added to a name typed without one.
        dialog->setDefaultSuffix(filter == jpegFilter ? QStringLiteral("jpg") : QStringLiteral("png"));
    });
    connect(dialog, &QFileDialog::fileSelected, this, [this, pixels](const QString& file) {
        const QString error = write(pixels, file);
        if (!error.isEmpty()) {
            auto* box = new QMessageBox(QMessageBox::Warning, tr("Export Image"),
                                        tr("The picture could not be saved."), QMessageBox::Ok, &window_);
            box->setObjectName(QStringLiteral("exportError"));
            box->setInformativeText(error);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setWindowModality(Qt::WindowModal);
            box->open();
        }
        // Emitted on success and on failure alike; on failure the file argument is empty.
        Q_EMIT finished(error.isEmpty() ? file : QString(), error);
    });
    fileDialog_ = dialog;
    dialog->open();
}

QString GlobeImageExport::startFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to home when Qt gives no Pictures location or it is not a folder.
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

QString GlobeImageExport::write(QSize pixels, const QString& file)
{
    const std::filesystem::path path = file.toStdString();
    // The type comes from the path's suffix; with no known type, nothing is drawn.
    const std::optional<imaging::PictureFileType> type = imaging::pictureFileTypeFor(path);
    if (!type) return tr("Choose a name that ends in .png, .jpg or .jpeg.");

    // Held in a unique_ptr so the dialog goes away on every return path.
    std::unique_ptr<QProgressDialog> progress;
    // qint64 keeps the product from overflowing int at 8192 × 8192. 2000 × 2000 = 4,000,000 gets
    // no dialog, because the test is strictly greater.
    if (qint64(pixels.width()) * pixels.height() > progressFromPixels) {
        progress = std::make_unique<QProgressDialog>(
            tr("Drawing the globe at %1 × %2 pixels…").arg(pixels.width()).arg(pixels.height()), QString(), 0, 0,
            &window_);
        progress->setObjectName(QStringLiteral("exportProgress"));
        progress->setWindowTitle(tr("Export Image"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->show();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();  // on screen before the GPU takes over
    }

    std::string reason;
    // On failure, the null image comes with reason filled in for the message.
    const QImage picture = globe::renderGlobePicture(view_.coordinator(), pixels, &reason);
    if (picture.isNull()) return tr("The globe could not be drawn: %1.").arg(QString::fromStdString(reason));
    // The display boundary: the rendered QImage handed to the image kit without a copy.
    const imaging::Bitmap bitmap(picture.width(), picture.height(),
                                 std::shared_ptr<const std::uint8_t[]>(picture.constBits(), [keep = picture](auto*) {}));
    if (progress) progress->setLabelText(tr("Writing %1…").arg(QDir::toNativeSeparators(file)));

    // Written on a worker thread, so that the progress dialog stays alive meanwhile.
    std::optional<std::string> failure;
    std::unique_ptr<QThread> writer(
        QThread::create([&] { failure = imaging::writePictureFile(bitmap, path, *type); }));
    QEventLoop waiting;
    // Connected before start, so a thread finishing quickly still ends the loop. The isFinished
    // check skips the loop when the thread is already done.
    connect(writer.get(), &QThread::finished, &waiting, &QEventLoop::quit);
    writer->start();
    // ExcludeUserInputEvents keeps clicks and keys out while waiting, but paint events still keep
    // the progress dialog drawn.
    if (!writer->isFinished()) waiting.exec(QEventLoop::ExcludeUserInputEvents);
    // Joins the thread so failure is read only after the write has ended.
    writer->wait();
    return failure ? QString::fromStdString(*failure) : QString();
}

}  // namespace ui
