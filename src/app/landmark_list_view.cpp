#include "app/landmark_list_view.h"

#include "app/landmark_list_model.h"
#include "app/landmark_row_delegate.h"
#include "app/landmark_thumbnails.h"

namespace ui {

LandmarkListView::LandmarkListView(LandmarkListModel& model, LandmarkThumbnails& thumbnails, QWidget* parent)
    : QListView(parent), model_(model)
{
    setModel(&model);
    setItemDelegate(new LandmarkRowDelegate(thumbnails, this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    viewport()->setAutoFillBackground(false);
    setAccessibleName(QStringLiteral("Landmarks"));

    connect(&thumbnails, &LandmarkThumbnails::ready, viewport(), qOverload<>(&QWidget::update));
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (showing_) return;
        const QModelIndexList rows = selectionModel()->selectedRows();
        if (!rows.isEmpty()) Q_EMIT landmarkChosen(rows.front().row());
    });
    // A new list starts at its top with nothing current.
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { scrollToTop(); });
}

QModelIndex LandmarkListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const int rows = model_.rowCount();
    if (rows > 0 && !selectionModel()->hasSelection()) {
        if (cursorAction == MoveDown || cursorAction == MoveNext) return model_.index(0);
        if (cursorAction == MoveUp || cursorAction == MovePrevious) return model_.index(rows - 1);
    }
    return QListView::moveCursor(cursorAction, modifiers);
}

void LandmarkListView::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    if (!selectionModel()->hasSelection()) selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void LandmarkListView::showSelection(long index)
{
    showing_ = true;
    model_.setSelectedIndex(index);
    const int row = model_.rowOfIndex(index);
    if (row >= 0) {
        const QModelIndex at = model_.index(row);
        // A row chosen elsewhere (globe, Find) comes to the middle, with its neighbours around
        // it; a row already in full view stays where it is, so a clicked row never moves away
        // from the pointer. (Asked before the current row changes, which scrolls it into view.)
        const bool inView = viewport()->rect().contains(visualRect(at));
        selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
        if (!inView) scrollTo(at, QAbstractItemView::PositionAtCenter);
    } else {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    showing_ = false;
}

}  // namespace ui
