/*
 * Serves the landmark list as a flat item model to the view and the row delegate. setLandmarks
 * replaces every row through a model reset. setSelectedIndex records which landmark number is
 * drawn selected and signals only the rows whose SelectedRole changed. data() serves the feature
 * name, a tooltip that adds _namedIn, and the custom roles, which roleNames also exposes by name.
 */
#include "app/landmark_list_model.h"

#include "app/mars_landmark_row.h"

namespace ui {

LandmarkListModel::LandmarkListModel(QObject* parent) : QAbstractListModel(parent) {}

void LandmarkListModel::setLandmarks(std::vector<MarsLandmark> landmarks)
{
    beginResetModel();
    landmarks_ = std::move(landmarks);
    endResetModel();
}

const MarsLandmark* LandmarkListModel::landmarkAt(int row) const
{
    // Out-of-range rows, including -1, give nullptr instead of reading past the vector.
    if (row < 0 || row >= static_cast<int>(landmarks_.size())) return nullptr;
    return &landmarks_[static_cast<std::size_t>(row)];
}

void LandmarkListModel::setSelectedIndex(long index)
{
    // Setting the same index again signals nothing.
    if (index == selectedIndex_) return;
    const long previous = selectedIndex_;
    selectedIndex_ = index;
    // Both the old and the new landmark's rows are signalled, so one loses its highlight and the
    // other gains it; e.g. moving from 7 to 12 repaints only the rows of 7 and of 12.
    rowsWithIndexChanged(previous);
    rowsWithIndexChanged(index);
}

void LandmarkListModel::rowsWithIndexChanged(long index)
{
    // -1 means no selection, so there is nothing to repaint. Every row with this _index is
    // signalled, not only the first.
    if (index < 0) return;
    for (int row = 0; row < static_cast<int>(landmarks_.size()); ++row) {
        if (landmarks_[static_cast<std::size_t>(row)]._index() == index) {
            const QModelIndex at = this->index(row);
            Q_EMIT dataChanged(at, at, {SelectedRole});
        }
    }
}

int LandmarkListModel::rowOfIndex(long index) const
{
    for (int row = 0; row < static_cast<int>(landmarks_.size()); ++row) {
        // Linear scan; when a landmark appears more than once, the first match wins.
        if (landmarks_[static_cast<std::size_t>(row)]._index() == index) return row;
    }
    return -1;
}

int LandmarkListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(landmarks_.size());
}

QVariant LandmarkListModel::data(const QModelIndex& index, int role) const
{
    // Rejects indexes of other models or with a parent, so the row read below is in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const MarsLandmark& landmark = landmarks_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(landmark._feature().value_or(""));
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole: {
        QString text = QString::fromStdString(landmark._feature().value_or(""));
        // The tooltip is the feature followed by ", " and _namedIn when there is one, and the
        // feature alone otherwise.
        if (landmark._namedIn()) text += QStringLiteral(", ") + QString::fromStdString(*landmark._namedIn());
        return text;
    }
    case LandmarkIndexRole:
        return static_cast<int>(landmark._index());
    case SelectedRole:
        // Compared with the model's own selected number, not with the view's selection model.
        return static_cast<long>(landmark._index()) == selectedIndex_;
    case NamedInRole:
        return QString::fromStdString(landmark._namedIn().value_or(""));
    case PictureNameRole: {
        const auto name = MarsLandmarkRow::pictureName(landmark);
        // An invalid QVariant, not an empty string, when the landmark has no picture.
        return name ? QVariant(QString::fromStdString(*name)) : QVariant();
    }
    default:
        return {};
    }
}

Qt::ItemFlags LandmarkListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QHash<int, QByteArray> LandmarkListModel::roleNames() const
{
    // Starts from the base names so that the standard roles keep theirs.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(LandmarkIndexRole, "landmarkIndex");
    names.insert(SelectedRole, "selected");
    names.insert(NamedInRole, "namedIn");
    names.insert(PictureNameRole, "pictureName");
    return names;
}

}  // namespace ui
