#pragma once
// Paints each row of the landmark list as MarsLandmarkRow inside the list's insets: 5 points
// around each row, the accent colour behind the selected one (rounded by 10 points, as the
// menu button style rounds), 10 points of inner margin. Thumbnails come from
// LandmarkThumbnails; a row whose thumbnail is not ready yet paints the placeholder and is
// repainted when it is.

#include <map>

#include <QImage>
#include <QStyledItemDelegate>

namespace ui {

class LandmarkThumbnails;

class LandmarkRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 62;     // points: 5 + 52 (thumbnail and its padding) + 5
    static constexpr double inset = 5;       // points around each row
    static constexpr double innerMargin = 10;
    static constexpr double selectionRadius = 10;

    explicit LandmarkRowDelegate(LandmarkThumbnails& thumbnails, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const QImage& shadow(double radius, double devicePixelRatio) const;

    LandmarkThumbnails& thumbnails_;
    mutable std::map<std::pair<int, int>, QImage> shadows_;  // (radius, ratio × 100) → image
};

}  // namespace ui
