/*
 * Paints each landmark row in two steps. First comes a rounded background: the accent colour when
 * the row's landmark is the selection, a faint tint under the pointer, and an outline when the row
 * has keyboard focus without being selected. Then MarsLandmarkRow draws the row's content.
 * Thumbnails are asked of LandmarkThumbnails on every paint; shadow images are made once per
 * radius and pixel ratio and cached here.
 */
#include "app/landmark_row_delegate.h"

#include <cmath>

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

#include "app/landmark_list_model.h"
#include "app/landmark_thumbnails.h"
#include "app/mars_landmark_row.h"
#include "ui/shared_colors.h"

namespace ui {

LandmarkRowDelegate::LandmarkRowDelegate(LandmarkThumbnails& thumbnails, QObject* parent)
    : QStyledItemDelegate(parent), thumbnails_(thumbnails)
{
}

const QImage& LandmarkRowDelegate::shadow(double radius, double devicePixelRatio) const
{
    // The key rounds the ratio to hundredths and truncates the radius, e.g. radius 6.5 at ratio
    // 1.25 gives (6, 125), so radii that differ only in their fraction share one image.
    const std::pair<int, int> key{static_cast<int>(radius), static_cast<int>(std::lround(devicePixelRatio * 100))};
    auto it = shadows_.find(key);
    if (it == shadows_.end()) {
        // Made only on the first request for a key; later paints get the cached image by
        // reference.
        it = shadows_.emplace(key, MarsLandmarkRow::shadowImage(radius, devicePixelRatio)).first;
    }
    return it->second;
}

void LandmarkRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const LandmarkListModel*>(index.model());
    const MarsLandmark* landmark = model ? model->landmarkAt(index.row()) : nullptr;
    // Rows of another model or out of range paint nothing.
    if (!landmark) return;
    // Selection comes from the model's SelectedRole, not from option.state, so it follows the
    // window's selection.
    const bool selected = index.data(LandmarkListModel::SelectedRole).toBool();
    const QPalette& palette = option.palette;
    const QRectF cell = QRectF(option.rect).adjusted(inset, inset, -inset, -inset);

    // Saved and restored around the background so that the antialiasing hint and the focus pen do
    // not carry into the row's own painting.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPainterPath background;
    background.addRoundedRect(cell, selectionRadius, selectionRadius);
    if (selected) {
        painter->fillPath(background, sharedColor(SharedColor::accent, palette));
    } else if (option.state & QStyle::State_MouseOver) {
        QColor hover = sharedColor(SharedColor::label, palette);
        // A faint tint of the label colour, at 6% opacity.
        hover.setAlphaF(0.06f);
        painter->fillPath(background, hover);
    }
    // Keyboard focus on a row that is not the selection (after a click elsewhere, say).
    if ((option.state & QStyle::State_HasFocus) && !selected) {
        painter->setPen(QPen(sharedColor(SharedColor::accent, palette), 1.5));
        painter->drawPath(background);
    }
    painter->restore();

    const MarsLandmarkRow row(*landmark, selected);
    QImage thumbnail;
    if (const auto name = MarsLandmarkRow::pictureName(*landmark)) {
        const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // The style follows the row's pictureStyle, and the device's pixel ratio is passed so that
        // each density gets its own thumbnail.
        thumbnail = thumbnails_.thumbnail(*name, row.pictureStyle(), ratio);
    }
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The inner margin narrows only the sides; the content keeps the cell's full height.
    const QRectF content = cell.adjusted(innerMargin, 0, -innerMargin, 0);
    row.paint(*painter, content, palette, option.font, thumbnail, shadow(row.shadowRadius(), ratio));
}

QSize LandmarkRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& /*index*/) const
{
    // Every row is rowHeight tall and at least 200 wide, whatever the index.
    return {std::max(option.rect.width(), 200), rowHeight};
}

}  // namespace ui
