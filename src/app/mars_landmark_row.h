#pragma once
// One row of the sidebar's landmark list: a 50 × 50 rounded thumbnail of the landmark's picture
// beside its name and the place it was named in. The selected row is emphasised: bold white
// text, a deeper shadow under the picture, and the picture in its own colours ("simple");
// other rows show it through the "grayscale" style.
//
// The row keeps no state: it is made from a landmark and a selected flag, lays itself out in a
// rectangle and paints itself. All sizes are points (logical pixels).
//
// Layout, from the leading edge: the thumbnail (only with an _imageName), the text group (only
// with a _feature: the feature, then _namedIn or an empty line), then free space; padded by 2
// points at the bottom. A landmark without a feature shows the thumbnail alone.

#include <optional>
#include <string>

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QRectF>

#include "catalogue/mars_records.h"
#include "imaging/picture_style.h"

class QPainter;

namespace ui {

class MarsLandmarkRow {
public:
    static constexpr double thumbnailSide = 50;     // points
    static constexpr double cornerRadius = 8;       // points
    static constexpr double outlineWidth = 2;       // points
    static constexpr double shadowOpacity = 0.33;
    static constexpr double spacing = 8;            // between thumbnail and texts, points
    static constexpr double bottomPadding = 2;      // points
    // The picture the row asks of the picture cache: this box in points, type "jpg".
    static constexpr int pictureWidth = 250;
    static constexpr int pictureHeight = 120;

    struct Layout {
        std::optional<QRectF> thumbnail;
        std::optional<QRectF> feature;  // first line
        std::optional<QRectF> namedIn;  // second line (present whenever feature is)
    };

    MarsLandmarkRow(const MarsLandmark& landmark, bool selected);

    // The landmark's picture name for the cache: _imageName with every ".jpg" removed (plain,
    // case-sensitive); absent without an _imageName.
    static std::optional<std::string> pictureName(const MarsLandmark& landmark);

    bool selected() const { return selected_; }
    imaging::PictureStyle pictureStyle() const;  // simple when selected, grayscale otherwise
    double shadowRadius() const;                 // 6 when selected, 4 otherwise (points)
    QFont textFont(const QFont& base) const;     // subheadline, bold when selected
    QColor textColor(const QPalette& palette) const;  // white when selected, the label colour otherwise
    QString featureText() const;
    QString namedInText() const;                 // empty when absent

    // Where the elements go in `content` (the row's rectangle without the list's insets).
    Layout layout(const QRectF& content, const QFont& base) const;

    // Paints the row's content. `thumbnail` is the picture already styled and cropped to a
    // square in device pixels (its devicePixelRatio set); null while it is being prepared, which
    // paints a quiet placeholder of the same size. `shadow` is shadowImage() for this row.
    void paint(QPainter& painter, const QRectF& content, const QPalette& palette, const QFont& base,
               const QImage& thumbnail, const QImage& shadow) const;

    // The thumbnail's shadow: black at 33 % under the rounded square, blurred by `radius` points,
    // at `devicePixelRatio`; drawn centred on the thumbnail. The image is larger than the
    // thumbnail by the blur's reach on each side.
    static QImage shadowImage(double radius, double devicePixelRatio);

    // The square thumbnail for a picture from the cache: scaled to fill side × side device pixels
    // and cropped to the middle (the picture keeps its proportions), then styled.
    static QImage thumbnailFromPicture(const QImage& picture, int sideDevicePixels, imaging::PictureStyle style);

private:
    const MarsLandmark& landmark_;
    bool selected_;
};

}  // namespace ui
