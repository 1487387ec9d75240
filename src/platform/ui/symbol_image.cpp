/*
 * Loads named SVG pictograms from the main resource directory and renders them at an exact
 * device-pixel size, tinted with a colour the caller gives. loadSymbol resolves and checks the
 * file once for each Symbol. render draws the SVG into the centred square of a transparent image
 * and then recolours the covered pixels. Symbol paints or returns such images, and its icons wrap
 * a SymbolIconEngine that shares the same renderer and renders again for each size and mode asked.
 */
#include "platform/ui/symbol_image.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <cmath>
#include <string>

#include "platform/resources/resource_directory.h"

namespace platform::ui {
namespace {

// Returns null when the name is rejected, no resource root is known, the file is missing or the
// SVG does not parse; Symbol treats a null renderer as invalid.
std::shared_ptr<QSvgRenderer> loadSymbol(std::string_view name)
{
    const std::string file = std::string(name) + ".svg";
    // The check runs on the full file name before that name is joined under the root.
    if (!ResourceDirectory::isSafeComponent(file)) return nullptr;
    const std::filesystem::path& root = ResourceDirectory::main().root();
    if (root.empty()) return nullptr;
    const std::filesystem::path path = root / "symbols" / file;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    auto renderer = std::make_shared<QSvgRenderer>(QString::fromStdString(path.string()));
    if (!renderer->isValid()) return nullptr;
    return renderer;
}

// The square of `target` the symbol is drawn in, centred.
QRectF centredSquare(const QRectF& target)
{
    // A 40 × 20 target gives a 20-point square at (10, 0), so wide or tall targets do not stretch
    // the drawing.
    const double side = std::min(target.width(), target.height());
    return QRectF(target.center().x() - side / 2, target.center().y() - side / 2, side, side);
}

QImage render(QSvgRenderer& renderer, QSize pixels, const QColor& color)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // The transparent start matters: SourceIn below keeps colour only where the SVG left coverage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, centredSquare(QRectF(QPointF(0, 0), QSizeF(pixels))));
    // Keep the drawing's coverage, take the colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

// Renders the symbol on request instead of storing pixmaps; it serves any size and mode Qt asks
// for and ignores the icon state.
class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(std::shared_ptr<QSvgRenderer> renderer, QColor ink) : renderer_(std::move(renderer)), ink_(ink) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // Rendering at the target device's ratio keeps the icon sharp on high-density screens.
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, ratio));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        QColor ink = ink_;
        // Disabled icons keep the ink's colour but scale its alpha: opaque black becomes 35 %
        // opaque.
        if (mode == QIcon::Disabled) ink.setAlphaF(ink.alphaF() * 0.35f);
        // The logical size is multiplied by the scale and rounded, so 16 × 16 at 1.5 gives 24 ×
        // 24; a zero side gives a null pixmap.
        const QSize pixels(qRound(size.width() * scale), qRound(size.height() * scale));
        if (pixels.isEmpty()) return {};
        QPixmap pixmap = QPixmap::fromImage(render(*renderer_, pixels, ink));
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    // Any requested size is honoured, because the drawing is vector.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // The clone shares the renderer instead of loading the file again.
    QIconEngine* clone() const override { return new SymbolIconEngine(renderer_, ink_); }
    QString key() const override { return QStringLiteral("areolux-symbol"); }

private:
    std::shared_ptr<QSvgRenderer> renderer_;
    QColor ink_;
};

}  // namespace

double symbolPointSize(SymbolScale scale, const QFont& font)
{
    // QFontInfo resolves the pixel size the font really gets, even when the font was sized in
    // points.
    const double em = QFontInfo(font).pixelSize();
    switch (scale) {
    // With an em of 13, small is 13, medium is round(16.9) = 17 and large is round(22.1) = 22.
    case SymbolScale::small: return std::round(em);
    case SymbolScale::medium: return std::round(em * 1.3);
    case SymbolScale::large: return std::round(em * 1.7);
    }
    // This line is reached only for a value outside the enumerators, which is then treated as
    // small.
    return std::round(em);
}

double symbolPointSize(SymbolScale scale)
{
    return symbolPointSize(scale, QGuiApplication::font());
}

Symbol::Symbol(std::string_view name) : name_(QString::fromUtf8(name.data(), qsizetype(name.size()))), renderer_(loadSymbol(name))
{
}

void Symbol::paint(QPainter& painter, const QRectF& target, const QColor& color) const
{
    if (!renderer_ || target.isEmpty()) return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QRectF square = centredSquare(target);
    // The image is sized to the square, not to the target, and is drawn into that same square so
    // that it is not stretched.
    const QImage drawn = image(square.size(), ratio, color);
    painter.drawImage(square, drawn);
}

QImage Symbol::image(QSizeF points, qreal devicePixelRatio, const QColor& color) const
{
    if (!renderer_) return {};
    const QSize pixels(qRound(points.width() * devicePixelRatio), qRound(points.height() * devicePixelRatio));
    if (pixels.isEmpty()) return {};
    QImage image = render(*renderer_, pixels, color);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QIcon Symbol::icon() const { return icon(Qt::black); }

QIcon Symbol::icon(const QColor& ink) const
{
    // An invalid symbol gives a null icon.
    if (!renderer_) return {};
    return QIcon(new SymbolIconEngine(renderer_, ink));
}

}  // namespace platform::ui
