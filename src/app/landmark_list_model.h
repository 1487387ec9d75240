#pragma once
// The sidebar's landmark list as an item model: one row per landmark of the window's current
// list, in catalogue order. The display text is the feature name (what type-ahead matches).
// Which row is drawn selected follows the window's selection by landmark number (_index), as
// the row's selected flag is defined; the item view's own selection is kept in step with it by
// the view.

#include <vector>

#include <QAbstractListModel>

#include "catalogue/mars_records.h"

namespace ui {

class LandmarkListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        LandmarkIndexRole = Qt::UserRole + 1,  // int: the landmark's _index
        SelectedRole,                          // bool: the row's landmark is the selection
        NamedInRole,                           // QString: _namedIn, empty when absent
        PictureNameRole,                       // QString: the picture name, null without one
    };

    explicit LandmarkListModel(QObject* parent = nullptr);

    // Replaces every row (a model reset).
    void setLandmarks(std::vector<MarsLandmark> landmarks);
    const std::vector<MarsLandmark>& landmarks() const { return landmarks_; }
    const MarsLandmark* landmarkAt(int row) const;

    // The _index drawn as selected (−1: none).
    void setSelectedIndex(long index);
    long selectedIndex() const { return selectedIndex_; }
    // The first row whose landmark has this _index, or −1.
    int rowOfIndex(long index) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void rowsWithIndexChanged(long index);

    std::vector<MarsLandmark> landmarks_;
    long selectedIndex_ = -1;
};

}  // namespace ui
