#pragma once
// Draws one timeline entry: the configured rover's sol and local time, its name and a
// picture, on the configured background, laid out for the widget family.

#include "platform/widgetkit/view.h"
#include "widget/simple_entry.h"
#include "widget/widget_images.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

namespace widget {

// Where each part of an entry goes, in logical pixels of the widget. Parts a family does
// not show are empty rectangles.
struct MarsDayLayout {
    QRectF background;    // the whole widget
    QRectF picture;       // "mars_small" (small) or the rover picture's frame
    QRectF solCaption;    // "SOL" (medium, large)
    QRectF solText;
    QRectF timeText;
    QRectF nameText;
    QRectF otherText;     // families other than small, medium, large
};

class MarsDayEntryView final : public platform::widgetkit::View {
public:
    static constexpr const char* kOtherFamilyText = "Some other WidgetFamily in the future.";
    static constexpr double kPadding = 16;  // the default padding, logical pixels
    static constexpr double kSpacing = 8;   // the default stack spacing

    MarsDayEntryView(SimpleEntry entry, std::shared_ptr<const WidgetImages> images);

    const SimpleEntry& entry() const { return entry_; }

    void draw(QPainter& painter, const QRectF& bounds,
              const platform::widgetkit::ViewEnvironment& environment) const override;
    // "PERSEVERANCE Sol 1018 19:23", or the other-family text.
    QString text(const platform::widgetkit::ViewEnvironment& environment) const override;

    // The layout for `bounds` and the family; independent of the entry's date.
    MarsDayLayout layout(const QRectF& bounds, platform::widgetkit::WidgetFamily family) const;

    // The text styles, in logical pixels.
    static QFont solFont();          // 32, medium
    static QFont timeFont();         // headline size, regular
    static QFont nameFont();         // caption
    static QFont captionFont(QFont::Weight weight);  // "SOL"
    static QFont bodyFont();         // the default text

private:
    SimpleEntry entry_;
    std::shared_ptr<const WidgetImages> images_;
};

}  // namespace widget
