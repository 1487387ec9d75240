/*
 * Builds the preview window and drives its load. The constructor lays out the content area, a
 * divider and a bottom bar (info label, controls, Close), places the window over its owner or the
 * screen, and starts the loader on a worker thread through QtConcurrent::run. The watcher's
 * finished signal runs on the interface thread and calls showContent, which swaps the placeholder
 * for a message, picture viewer or model viewer through setContent and then sizes the window with
 * resizeFor. The cancel flag is held by a shared_ptr so the running task keeps it alive after the
 * window is deleted; both closeEvent and the destructor set it.
 */
#include "preview/preview_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "preview/document_kind.h"
#include "preview/model_viewer.h"
#include "preview/picture_viewer.h"
#include "platform/ui/text_style.h"

namespace preview {
namespace {

// The loading size is the window's first size; the model and message canvases are what resizeFor
// is asked to fit, and kMinimumCanvas is the floor it never goes below.
constexpr QSize kLoadingSize{720, 540};
constexpr QSize kModelCanvas{960, 680};
constexpr QSize kMessageCanvas{560, 340};
constexpr QSize kMinimumCanvas{480, 320};
// The largest share of the screen a new preview takes.
constexpr double kScreenShare = 0.85;

// Uses the palette's placeholder colour as the label's text colour, which dims it.
void useSecondaryText(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    widget->setPalette(palette);
}

QToolButton* toolButton(const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    // The viewer keeps the keyboard: Space closes the preview rather than pressing a button.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Only the first kDocumentSniffBytes are read. A file that cannot be opened counts as no model, so
// it gets the message placeholder and the load itself reports the failure.
bool looksLikeModel(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(kDocumentSniffBytes);
    const DocumentKind kind = sniffDocumentKind({reinterpret_cast<const std::uint8_t*>(head.constData()), std::size_t(head.size())});
    return kind == DocumentKind::usdzPackage || kind == DocumentKind::usdaLayer;
}

}  // namespace

PreviewWindow::PreviewWindow(const QString& file, QWidget* owner, Loader loader) {
    setAttribute(Qt::WA_DeleteOnClose);
    // A preview left open does not keep the app running once its last window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    const QString fileName = QFileInfo(file).fileName();
    setWindowTitle(fileName);

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // A model's viewer is there from the start: its OpenGL view, added later, would make the
    // window rebuild itself (and flicker) when the model arrives.
    if (looksLikeModel(file)) {
        content_ = new ModelViewer(this);
    } else {
        content_ = messageWidget({tr("Loading \u201C%1\u201D\u2026").arg(fileName), QString()});
    }
    layout_->addWidget(content_, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    layout_->addWidget(line);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 6, 8, 6);
    info_ = new QLabel(this);
    // Only the model viewer gets a "Loading…" info line; the message placeholder already says it.
    if (qobject_cast<ModelViewer*>(content_)) info_->setText(tr("Loading\u2026"));
    info_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    useSecondaryText(info_);
    bar->addWidget(info_, 1);
    controls_ = new QHBoxLayout;
    controls_->setSpacing(2);
    bar->addLayout(controls_);
    auto* closeButton = new QPushButton(tr("Close"), this);
    closeButton->setFocusPolicy(Qt::NoFocus);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    bar->addSpacing(8);
    bar->addWidget(closeButton);
    layout_->addLayout(bar);

    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_Space)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }

    // Resized before moving, so rect().center() is the loading size's centre. With no visible
    // owner, the window is centred on the screen's available area, or on a 720 × 540 rect at the
    // origin when there is no screen.
    resize(kLoadingSize);
    const QWidget* anchor = owner ? owner->window() : nullptr;
    const QRect over = anchor && anchor->isVisible() ? anchor->frameGeometry()
                                                     : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                                         : QRect(QPoint(0, 0), kLoadingSize));
    move(over.center() - rect().center());
    if (anchor && anchor->windowHandle()) {
        // Kept above the window it belongs to.
        winId();
        windowHandle()->setTransientParent(anchor->windowHandle());
    }

    // The title uses the bare file name, not the full path. result() rethrows whatever the task
    // stored.
    connect(&loading_, &QFutureWatcher<PreviewContent>::finished, this, [this, fileName] {
        PreviewContent content;
        try {
            content = loading_.result();
        } catch (...) {
            // Only a failure that is no std::exception gets here.
            content = failedPreviewContent(fileName, std::runtime_error("the loader failed"));
        }
        showContent(std::move(content));
    });
    if (!loader) loader = [](const QString& f, const std::atomic<bool>* cancelled) { return loadPreviewContent(f, cancelled); };
    // The task copies the loader, the path and the shared flag, so it never touches the window and
    // may finish after the window is gone. A std::exception becomes a message here, on the worker.
    loading_.setFuture(QtConcurrent::run([loader = std::move(loader), file, cancelled = cancelled_]() -> PreviewContent {
        try {
            return loader(file, cancelled.get());
        } catch (const std::exception& error) {
            return failedPreviewContent(file, error);
        }
    }));
}

PreviewWindow::~PreviewWindow() {
    // A load still running stops soon; its result is not wanted any more.
    cancelled_->store(true);
    // Drops the finished connection, so a load that ends now cannot call showContent on a window
    // being destroyed.
    loading_.disconnect(this);
}

QString PreviewWindow::infoText() const { return info_->text(); }

void PreviewWindow::closeSilently() {
    // Cleared before close(), so closeEvent does not emit dismissed.
    reportClose_ = false;
    close();
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
    cancelled_->store(true);
    // std::exchange clears the flag as it reads it, so dismissed is emitted at most once even if
    // the window gets several close events.
    if (std::exchange(reportClose_, false)) emit dismissed();
    QWidget::closeEvent(event);
}

QWidget* PreviewWindow::messageWidget(const MessageContent& message) {
    auto* widget = new QWidget(this);
    widget->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(32, 32, 32, 32);
    column->addStretch(1);
    // The warning symbol appears only when there is a reason; its side is twice the large title
    // font's line height, for example 40 pixels for a 20-pixel line.
    if (!message.description.isEmpty()) {
        auto* symbol = new QLabel(widget);
        const int side = QFontMetrics(platform::ui::font(platform::ui::TextStyle::largeTitle)).height() * 2;
        symbol->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(QSize(side, side), devicePixelRatioF()));
        symbol->setAlignment(Qt::AlignCenter);
        column->addWidget(symbol);
        column->addSpacing(8);
    }
    auto* title = new QLabel(message.title, widget);
    title->setFont(platform::ui::font(platform::ui::TextStyle::title2, true));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    useSecondaryText(title);
    column->addWidget(title);
    if (!message.description.isEmpty()) {
        auto* description = new QLabel(message.description, widget);
        description->setAlignment(Qt::AlignCenter);
        description->setWordWrap(true);
        description->setTextInteractionFlags(Qt::TextSelectableByMouse);
        useSecondaryText(description);
        column->addSpacing(4);
        // Across the column's whole width: a wrapped label given an alignment here is measured
        // for one line and cut off.
        column->addWidget(description);
    }
    column->addStretch(1);
    return widget;
}

void PreviewWindow::setContent(QWidget* content) {
    // The layout hands back the old widget's item, which is ours to delete.
    delete layout_->replaceWidget(content_, content);
    // The old widget is deleted only after the layout no longer holds it. content_ then points at
    // the new one, and it takes focus so keys reach the viewer.
    delete content_;
    content_ = content;
    content_->setFocus();
}

void PreviewWindow::showContent(PreviewContent content) {
    // What the window has besides its content, measured while the placeholder is laid out.
    chrome_ = QSize(width() - content_->width(), height() - content_->height());
    if (auto* message = std::get_if<MessageContent>(&content.shown)) {
        // refusal_ is set only on this path, so it stays empty for pictures and models.
        refusal_ = message->description;
        setContent(messageWidget(*message));
        resizeFor(kMessageCanvas);
    } else if (auto* picture = std::get_if<PictureContent>(&content.shown)) {
        auto* viewer = new PictureViewer(picture->image, this);
        const QString size = tr("%1 \u00D7 %2 pixels").arg(QLocale().toString(picture->image.width()), QLocale().toString(picture->image.height()));
        // The zoom is shown as a percentage of device pixels per picture pixel, rounded: 0.5 shows
        // as "50 %".
        auto showZoom = [this, size](double devicePixelsPerPixel) {
            info_->setText(tr("%1 \u00B7 %2 %").arg(size, QLocale().toString(std::lround(devicePixelsPerPixel * 100))));
        };
        connect(viewer, &PictureViewer::zoomChanged, this, showZoom);
        struct Control {
            QString text, tip;
            void (PictureViewer::*action)();
        };
        // Each row is a label, a tooltip and the viewer slot its button's click calls.
        for (const Control& c : {Control{QStringLiteral("\u2212"), tr("Zoom Out (\u2212)"), &PictureViewer::zoomOut},
                                 Control{QStringLiteral("+"), tr("Zoom In (+)"), &PictureViewer::zoomIn},
                                 Control{tr("Fit"), tr("Fit to Window (Ctrl+0)"), &PictureViewer::fit},
                                 Control{tr("Actual Size"), tr("Actual Pixels (1)"), &PictureViewer::showActualPixels}}) {
            auto* button = toolButton(c.text, c.tip, this);
            connect(button, &QToolButton::clicked, viewer, c.action);
            controls_->addWidget(button);
        }
        setContent(viewer);
        // Asks for the picture's own pixel size; resizeFor only ever shrinks it to fit the screen,
        // or raises it to the minimum.
        resizeFor(picture->image.size());
        // The info line shows the zoom at once, rather than waiting for the first zoomChanged.
        showZoom(viewer->viewport().scale() * viewer->devicePixelRatioF());
    } else {
        auto& model = std::get<ModelContent>(content.shown);
        // Reuses the viewer the constructor made when the file looked like a model; otherwise the
        // message placeholder is replaced.
        auto* viewer = qobject_cast<ModelViewer*>(content_);
        if (!viewer) {
            viewer = new ModelViewer(this);
            setContent(viewer);
        }
        viewer->showModel(model);
        info_->setText(modelSummary(model.model));
        // The model's documentation becomes the info line's tooltip.
        info_->setToolTip(QString::fromStdString(model.model.documentation));
        auto* reset = toolButton(tr("Reset View"), tr("Reset View (double click or Home)"), this);
        connect(reset, &QToolButton::clicked, viewer, &ModelViewer::resetView);
        controls_->addWidget(reset);
        resizeFor(kModelCanvas);
    }
    // Laid out now, so that the viewer has its size before anything asks for it.
    layout_->activate();
    // Set before contentShown is emitted, so handlers see isLoaded() as true.
    loaded_ = true;
    emit contentShown();
}

// The largest content is 85% of the screen's available area less the chrome. The canvas is first
// bounded to that size, then scaled to fit it keeping its aspect ratio, so it is never enlarged.
// For example, 1920 × 1080 available with a chrome of 0 × 40 gives 1632 × 878; a 4000 × 3000
// picture fits as 1170 × 878, and the window becomes 1170 × 918. A 100 × 100 picture is raised to
// 480 × 320.
void PreviewWindow::resizeFor(QSize canvas) {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(1280, 800);
    const QSize largest = QSize(int(available.width() * kScreenShare), int(available.height() * kScreenShare)) - chrome_;
    const QSize fitted = canvas.scaled(canvas.boundedTo(largest), Qt::KeepAspectRatio);
    const QSize target = fitted.expandedTo(kMinimumCanvas) + chrome_;
    // The centre is taken before resizing, so the window grows or shrinks around where it was.
    const QPoint center = geometry().center();
    resize(target);
    move(center - rect().center());
}

}  // namespace preview
