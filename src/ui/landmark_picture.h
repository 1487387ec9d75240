#pragma once
// A landmark's picture as the inspector shows it: taken from the picture cache, scaled to fill
// its frame (cropping what does not fit), clipped to a shape, outlined, optionally shadowed and
// embossed. It is a button: the whole frame reacts to a click.
//
// Pictures are asked from the cache in device pixels (points × the screen's pixel ratio), so
// they stay sharp on HiDPI screens; a picture the cache cannot load shows its questionmark.

#include <optional>
#include <string>

#include <QAbstractButton>
#include <QImage>

namespace imaging {
class CachedMemoryImage;
}

namespace ui {

struct LandmarkPictureLook {
    enum class Clip { roundedRectangle, circle, rectangle };
    Clip clip = Clip::rectangle;
    double cornerRadius = 0;              // points, for roundedRectangle
    double outlineWidth = 0;              // points; 0 draws no outline
    QPalette::ColorRole outlineRole = QPalette::Mid;  // Mid = separator, WindowText = label
    bool outlineInside = false;           // drawn inside the bounds (else centred on the edge)
    bool shadow = false;                  // black at 33 %, radius 4, no offset; drawn around the
                                          // frame without taking room in the layout
    bool embossed = false;                // the "emboss" style at 0.5, then fully desaturated
    QSize requestPoints{250, 120};        // the size asked from the cache; empty: the shown size
};

class LandmarkPicture final : public QAbstractButton {
    Q_OBJECT
public:
    // The frame: `fixed` points (both set), or `maximum` points wide and high with the height
    // following the picture's shape (width set, height 0 means "as the picture's aspect allows,
    // up to maximum.height()").
    struct Frame {
        QSize fixed;
        QSize maximum;
    };

    LandmarkPicture(LandmarkPictureLook look, Frame frame, imaging::CachedMemoryImage& cache,
                    QWidget* parent = nullptr);

    // The picture's name without extension (".jpg" is asked for); none shows nothing.
    void setPictureName(std::optional<std::string> name);
    const std::optional<std::string>& pictureName() const { return name_; }

    // The picture as last drawn (styled), for tests; null before the first paint.
    const QImage& shownImage() const { return image_; }
    // The rectangle the picture fills.
    QRect pictureRect() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

private:
    void load(QSize pictureSize, qreal ratio);

    LandmarkPictureLook look_;
    Frame frame_;
    imaging::CachedMemoryImage& cache_;
    std::optional<std::string> name_;
    QImage image_;
    QString loadedKey_;
};

}  // namespace ui
