#pragma once
// Symbol images: the small pictograms the views name ("tag", "tag.fill",
// "minus.magnifyingglass", "plus.magnifyingglass", "list.dash", "gearshape",
// "list.bullet.rectangle", "list.bullet.rectangle.fill", "bookmark", and "xmark" for close
// buttons). They are our own SVG drawings in the resource directory's "symbols" folder, drawn in
// black and tinted with the colour the caller gives (the text or accent colour of the theme in
// use), rendered at the size asked in device pixels, so they are sharp at any scale.

#include <memory>
#include <string_view>

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QSizeF>
#include <QString>

class QFont;
class QPainter;
class QRectF;
class QSvgRenderer;

namespace platform::ui {

// How large a symbol is drawn next to text of the default size, as the views ask for it.
enum class SymbolScale { small, medium, large };

// The side of a square symbol in points for `scale` beside text in `font` (1, 1.3 and 1.7 times
// the font's pixel size).
double symbolPointSize(SymbolScale scale, const QFont& font);
// The same beside the application's font.
double symbolPointSize(SymbolScale scale);

class Symbol {
public:
    // The symbol `name` from the main resource directory; invalid when it does not ship (or the
    // name could leave the symbols folder). An invalid symbol draws nothing.
    explicit Symbol(std::string_view name);

    bool isValid() const { return renderer_ != nullptr; }
    const QString& name() const { return name_; }

    // Draws the symbol into `target` (painter coordinates), keeping its square shape centred,
    // filled with `color` wherever the drawing has ink.
    void paint(QPainter& painter, const QRectF& target, const QColor& color) const;
    // The symbol as an image of `points` at `devicePixelRatio` (the image's own ratio is set, so
    // it draws at `points`); a null image for an invalid symbol.
    QImage image(QSizeF points, qreal devicePixelRatio, const QColor& color) const;
    // An icon drawing the symbol in black at any size it is asked for; for buttons whose style
    // tints it (AccentColorButtonStyle). Disabled icons are drawn at 35 % opacity.
    QIcon icon() const;
    // An icon drawing the symbol in `ink` (the theme's text colour, say), for menus and other
    // places no style tints.
    QIcon icon(const QColor& ink) const;

private:
    QString name_;
    std::shared_ptr<QSvgRenderer> renderer_;
};

}  // namespace platform::ui
