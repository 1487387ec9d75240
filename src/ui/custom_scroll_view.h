#pragma once
// A scroll view that reports how far its content is scrolled.
//
// Its content is preceded by a zero-sized probe. The probe publishes its origin, measured in the
// coordinate space named "scrollView" (the scroll view's visible area), under
// ScrollOffsetPreferenceKey; whenever the published value changes, offsetChanged is called with
// it. Scrolled down by d points, the content reports (0, −d): the probe moves up with it.
//
// Scroll views nested in the content publish under the same key; as with every preference, the
// values are combined in layout order by the key's reduce rule, and this key keeps the first one,
// so a scroll view reports its own probe and never an inner one's.

#include <functional>
#include <vector>

#include <QPointF>
#include <QScrollArea>

namespace ui {

// The preference a scroll view's probe publishes: a point; (0, 0) when nothing is published; the
// first value wins.
struct ScrollOffsetPreferenceKey {
    using Value = QPointF;
    static Value defaultValue() { return {0, 0}; }
    // Folds `next` into the accumulated `value`; this key keeps what it has.
    static void reduce(Value& value, const Value& next) { (void)value, (void)next; }
    // The values of a subtree, in layout order, folded by reduce; defaultValue() when empty.
    static Value combine(const std::vector<Value>& values);
};

// The name of the coordinate space a CustomScrollView defines over its visible area.
inline constexpr const char* scrollViewCoordinateSpace = "scrollView";

// The origin of `widget` in the coordinate space named `space` (the nearest ancestor carrying
// that name as its object name); the widget's own origin when no ancestor does.
QPointF originInCoordinateSpace(const QWidget& widget, const char* space);

class CustomScrollView final : public QScrollArea {
    Q_OBJECT
public:
    using OffsetChanged = std::function<void(QPointF offset)>;

    // `axes`: the directions it scrolls in (Qt::Vertical, Qt::Horizontal or both); content is
    // laid out to the visible width along an axis it does not scroll. `showsIndicators`: whether
    // scroll bars show; it scrolls by wheel, touchpad, keyboard and touch either way. The scroll
    // view takes `content` over.
    CustomScrollView(Qt::Orientations axes, bool showsIndicators, OffsetChanged offsetChanged, QWidget* content,
                     QWidget* parent = nullptr);

    Qt::Orientations axes() const { return axes_; }
    bool showsIndicators() const { return showsIndicators_; }
    QWidget* content() const { return content_; }
    // What this scroll view publishes under ScrollOffsetPreferenceKey (for scroll views around it).
    QPointF publishedOffset() const;
    // The value offsetChanged was last called with; defaultValue() before the first call.
    QPointF reportedOffset() const { return reported_; }

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void publish();

    Qt::Orientations axes_;
    bool showsIndicators_;
    OffsetChanged offsetChanged_;
    QWidget* probe_;
    QWidget* content_;
    QPointF reported_;
};

}  // namespace ui
