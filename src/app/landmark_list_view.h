#pragma once
// The sidebar's list of landmarks: an item view over LandmarkListModel painted by
// LandmarkRowDelegate. The keyboard moves through it (arrows, Page Up/Down, Home/End, and
// type-ahead on the name) and every move selects; so does a click. Each choice by the user is
// reported once through landmarkChosen; showing the window's selection (showSelection) reports
// nothing.

#include <QListView>

namespace ui {

class LandmarkListModel;
class LandmarkThumbnails;

class LandmarkListView : public QListView {
    Q_OBJECT
public:
    LandmarkListView(LandmarkListModel& model, LandmarkThumbnails& thumbnails, QWidget* parent = nullptr);

    // Draws the landmark with this _index as selected (−1: none), makes it current and scrolls
    // it into view.
    void showSelection(long index);

Q_SIGNALS:
    // The user chose the landmark of this row.
    void landmarkChosen(int row);

protected:
    // With nothing selected, Down selects the first row and Up the last: focusing the list does not
    // make a row current, so the first move lands on the first row instead of skipping it.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    LandmarkListModel& model_;
    bool showing_ = false;
};

}  // namespace ui
