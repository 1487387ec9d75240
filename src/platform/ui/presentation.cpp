/*
 * Implements the shared presentation behaviour: setPresented() attaches the widget to the owner's
 * window, lets the subclass place it, shows and focuses the panel and filters the whole
 * application's events; hiding undoes this. eventFilter() re-places on resizes, turns Escape into
 * dismiss(), and hands presses outside panelRect() to pressedOutside(). A bound flag and
 * presented_ follow each other both ways.
 */
#include "platform/ui/presentation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QVBoxLayout>

#include "platform/ui/layout_metrics.h"

namespace platform::ui {
namespace {

bool isInside(const QWidget* widget, const QWidget* ancestor)
{
    return widget == ancestor || ancestor->isAncestorOf(widget);
}

}  // namespace

Presentation::Presentation(QWidget* owner) : QWidget(nullptr), owner_(owner)
{
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("presentationPanel"));
    panel_->setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(panel_);
    layout->setContentsMargins(defaultPadding, defaultPadding, defaultPadding, defaultPadding);
    hide();
    // Destroyed with the owner; it lives in the owner's window, not among the owner's children,
    // so that it can draw over the whole window.
    connect(owner, &QObject::destroyed, this, [this] { deleteLater(); });
}

// The application filter is installed while presented, so a presentation destroyed while shown
// must remove it here.
Presentation::~Presentation()
{
    qApp->removeEventFilter(this);
}

void Presentation::setContent(QWidget* content)
{
    if (content == content_) return;
    // Only a content still inside this panel is released, parentless and hidden; one that another
    // presentation has taken is left where it is.
    if (content_ && content_->parent() == panel_) {
        panel_->layout()->removeWidget(content_);
        content_->hide();
        content_->setParent(nullptr);
    }
    content_ = content;
    if (content_) {
        content_->setParent(panel_);
        panel_->layout()->addWidget(content_);
        content_->show();
    }
    if (presented_) place();
}

void Presentation::setContentMargins(int points)
{
    panel_->layout()->setContentsMargins(points, points, points, points);
    if (presented_) place();
}

void Presentation::setMinimumPanelSize(QSize points)
{
    minimumPanelSize_ = points;
    if (presented_) place();
}

QSize Presentation::wishedPanelSize() const
{
    return panel_->sizeHint().expandedTo(minimumPanelSize_);
}

void Presentation::attachToWindow()
{
    if (!owner_) return;
    QWidget* window = owner_->window();
    if (window == window_) return;
    if (window_) window_->removeEventFilter(this);
    window_ = window;
    setParent(window_);
    window_->installEventFilter(this);
}

void Presentation::setPresented(bool presented)
{
    if (presented == presented_) return;
    presented_ = presented;
    if (presented) {
        attachToWindow();
        if (content_ && content_->parent() != panel_) {
            // The content was shown by another presentation meanwhile; take it back.
            QWidget* content = content_;
            content_ = nullptr;
            setContent(content);
        }
        // Placing needs the parent window set by attachToWindow() and runs before show() so the
        // first paint has the final geometry.
        place();
        show();
        raise();
        panel_->setFocus(Qt::PopupFocusReason);
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        // Checked before hide(), which moves the focus elsewhere; only then can it be handed back
        // to the owner.
        const bool hadFocus = isInside(QApplication::focusWidget(), this);
        hide();
        if (hadFocus && owner_) owner_->setFocus(Qt::PopupFocusReason);
    }
    // presented_ is already updated, so the observer's call back into setPresented() returns at
    // once.
    if (binding_ && binding_->get() != presented) binding_->set(presented);
}

void Presentation::bind(Binding<bool> isPresented)
{
    binding_ = isPresented;
    // Replacing the subscription cancels the one of any earlier binding; the current value is
    // applied right after.
    bindingSubscription_ = binding_->observe([this](bool presented) { setPresented(presented); });
    setPresented(binding_->get());
}

void Presentation::dismiss()
{
    if (!presented_) return;
    setPresented(false);
    Q_EMIT userDismissed();
}

bool Presentation::eventFilter(QObject* watched, QEvent* event)
{
    // Events of the window itself matter only for resizing and are never consumed.
    if (watched == window_) {
        if (event->type() == QEvent::Resize && presented_) place();
        return false;
    }
    if (!presented_ || !window_) return false;
    auto* receiver = qobject_cast<QWidget*>(watched);
    // Only what happens in this presentation's window concerns it; a context menu or another
    // window of the app is left alone.
    if (!receiver || receiver->window() != window_) return false;

    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            dismiss();
            return true;
        }
        // Other keys pass, except in a modal presentation, which swallows those aimed outside
        // itself.
        return isModal() && !isInside(receiver, this);
    }
    case QEvent::KeyRelease:
        return isModal() && !isInside(receiver, this);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        // Hit-testing uses panelRect() only, so a press on a popover's arrow or shadow counts as
        // outside.
        if (panelRect().contains(mapFromGlobal(global))) return false;
        return pressedOutside(global);
    }
    case QEvent::TouchBegin: {
        auto* touch = static_cast<QTouchEvent*>(event);
        if (touch->points().isEmpty()) return false;
        const QPoint global = touch->points().first().globalPosition().toPoint();
        if (panelRect().contains(mapFromGlobal(global))) return false;
        return pressedOutside(global);
    }
    default:
        return false;
    }
}

}  // namespace platform::ui
