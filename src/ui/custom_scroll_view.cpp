/*
 * Makes a scroll area whose content sits below a zero-sized probe, and reports the probe's
 * position in the named viewport as the scroll offset. publish folds this view's probe point and
 * the points of nested scroll views through the key's combine. It calls offsetChanged only when
 * the result differs from the last one reported. Scrolling, resizing and layout requests on the
 * viewport each trigger publish.
 */
#include "ui/custom_scroll_view.h"

#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace ui {

ScrollOffsetPreferenceKey::Value ScrollOffsetPreferenceKey::combine(const std::vector<Value>& values)
{
    // Empty input gives (0, 0). Otherwise reduce keeps what it already has, so the first value
    // stands: {(0, −40), (0, −5)} combines to (0, −40).
    if (values.empty()) return defaultValue();
    Value value = values.front();
    for (std::size_t i = 1; i < values.size(); ++i) reduce(value, values[i]);
    return value;
}

QPointF originInCoordinateSpace(const QWidget& widget, const char* space)
{
    const QString name = QString::fromLatin1(space);
    // The walk starts at the parent and stops at the widget's window, so neither the widget's own
    // name nor anything beyond its window counts. With no match the result is (0, 0).
    for (const QWidget* ancestor = widget.parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (ancestor->objectName() == name) return QPointF(widget.mapTo(ancestor, QPoint(0, 0)));
        if (ancestor->isWindow()) break;
    }
    return QPointF(0, 0);
}

CustomScrollView::CustomScrollView(Qt::Orientations axes, bool showsIndicators, OffsetChanged offsetChanged,
                                   QWidget* content, QWidget* parent)
    : QScrollArea(parent), axes_(axes), showsIndicators_(showsIndicators), offsetChanged_(std::move(offsetChanged)),
      content_(content)
{
    setFrameShape(QFrame::NoFrame);
    // Naming the viewport lets the probe's origin be found relative to it. Scrolled down 40
    // points, the probe maps to (0, −40).
    viewport()->setObjectName(QString::fromLatin1(scrollViewCoordinateSpace));
    viewport()->setAutoFillBackground(false);
    // An axis that is not scrolled never shows a bar. A scrolled axis shows one only when needed,
    // and only if showsIndicators is set.
    const auto policy = [&](Qt::Orientation axis) {
        if (!(axes_ & axis)) return Qt::ScrollBarAlwaysOff;
        return showsIndicators_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    };
    setHorizontalScrollBarPolicy(policy(Qt::Horizontal));
    setVerticalScrollBarPolicy(policy(Qt::Vertical));

    // The probe, then the content.
    auto* stack = new QWidget;
    stack->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(stack);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    probe_ = new QWidget(stack);
    probe_->setObjectName(QStringLiteral("scrollOffsetProbe"));
    probe_->setFixedSize(0, 0);
    layout->addWidget(probe_);
    if (content_) layout->addWidget(content_);
    layout->addStretch(1);
    setWidget(stack);
    stack->setAutoFillBackground(false);  // setWidget turns it on; the scroll view is see-through
    // Along an axis it does not scroll, the content takes the visible size.
    setWidgetResizable(true);

    // Flicking on a touchscreen.
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
}

QPointF CustomScrollView::publishedOffset() const
{
    std::vector<QPointF> values{originInCoordinateSpace(*probe_, scrollViewCoordinateSpace)};
    return ScrollOffsetPreferenceKey::combine(values);
}

void CustomScrollView::publish()
{
    // This view's probe comes first in layout order, then the probes of scroll views inside the
    // content: the key's rule decides what this view sees.
    std::vector<QPointF> values{originInCoordinateSpace(*probe_, scrollViewCoordinateSpace)};
    if (content_) {
        for (const CustomScrollView* inner : content_->findChildren<CustomScrollView*>()) {
            values.push_back(inner->publishedOffset());
        }
    }
    const QPointF value = ScrollOffsetPreferenceKey::combine(values);
    // A call with no movement, such as a resize that leaves the offset alone, stops here without
    // calling back.
    if (value == reported_) return;
    reported_ = value;
    if (offsetChanged_) offsetChanged_(value);
}

void CustomScrollView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    publish();
}

void CustomScrollView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    publish();
}

void CustomScrollView::wheelEvent(QWheelEvent* event)
{
    // Touchpads that report pixels scroll by exactly those pixels; wheels by lines.
    const QPoint pixels = event->pixelDelta();
    // A pixel delta is subtracted from each scrolled axis's bar, and the bar clamps the result to
    // its range: +30 in y lowers the vertical value by 30. Events without a pixel delta fall
    // through to QScrollArea's line steps.
    if (!pixels.isNull()) {
        if (axes_ & Qt::Horizontal) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - pixels.x());
        if (axes_ & Qt::Vertical) verticalScrollBar()->setValue(verticalScrollBar()->value() - pixels.y());
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

bool CustomScrollView::viewportEvent(QEvent* event)
{
    const bool handled = QScrollArea::viewportEvent(event);
    // Layout changes in the content can move the probe without any scroll or resize, so they
    // publish too. The base class's answer is still returned.
    if (event->type() == QEvent::LayoutRequest) publish();
    return handled;
}

}  // namespace ui
