/*
 * Loads each SVG picture once into a renderer kept per name, then rasterises it on demand at the
 * exact device-pixel size requested. image() takes the mutex and checks the raster cache, and only
 * on a miss does it call source(), so source() runs under that lock. Failed loads stay in the map
 * with no renderer, so the file search and the stderr report happen once per name.
 */
#include "widget/widget_images.h"

#include "platform/resources/resource_directory.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <cstdio>

namespace widget {

namespace {

// Enough for every picture at three families and a couple of scales.
constexpr std::size_t kMaximumRasters = 48;

}  // namespace

struct WidgetImages::Source {
    std::unique_ptr<QSvgRenderer> renderer;  // null when the picture could not be loaded
};

WidgetImages::WidgetImages(std::filesystem::path resourceDirectory) : directory_(std::move(resourceDirectory)) {}

WidgetImages::WidgetImages() : WidgetImages(platform::ResourceDirectory::main().root()) {}

WidgetImages::~WidgetImages() = default;

const WidgetImages::Source* WidgetImages::source(std::string_view name) const {
    // Heterogeneous lookup through std::less<> finds the name without building a std::string.
    if (const auto it = sources_.find(name); it != sources_.end()) return it->second.get();
    auto source = std::make_unique<Source>();
    const auto path = platform::ResourceDirectory(directory_).find(name, "svg");
    if (path) {
        auto renderer = std::make_unique<QSvgRenderer>(QString::fromStdString(path->string()));
        if (renderer->isValid()) source->renderer = std::move(renderer);
    }
    if (!source->renderer) {
        std::fprintf(stderr, "widget: picture \"%.*s\" (%s) is missing or not a valid SVG\n",
                     static_cast<int>(name.size()), name.data(),
                     path ? path->string().c_str() : (directory_ / (std::string(name) + ".svg")).string().c_str());
    }
    return sources_.emplace(std::string(name), std::move(source)).first->second.get();
}

QImage WidgetImages::image(std::string_view name, QSizeF size, double scale) const {
    // Sizes are rounded up to whole device pixels. The 1e-6 keeps a product like 60.0000001 from
    // becoming 61. A zero or negative size returns a null image before the lock is taken.
    const int width = static_cast<int>(std::ceil(size.width() * scale - 1e-6));
    const int height = static_cast<int>(std::ceil(size.height() * scale - 1e-6));
    if (width <= 0 || height <= 0) return {};

    std::lock_guard lock(mutex_);
    const auto key = std::make_tuple(std::string(name), width, height);
    if (const auto it = rasters_.find(key); it != rasters_.end()) {
        QImage cached = it->second;
        // The key holds pixel sizes, not the scale, so 40 logical pixels at 2× and 80 at 1× share
        // one raster. The returned copy is then given the caller's ratio.
        cached.setDevicePixelRatio(scale);
        return cached;
    }
    const Source* src = source(name);
    if (!src->renderer) return {};

    QImage raster(width, height, QImage::Format_ARGB32_Premultiplied);
    raster.fill(Qt::transparent);
    {
        QPainter painter(&raster);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // Aspect fill: cover the whole raster, centred, cropping the overflow.
        const QSizeF picture = src->renderer->viewBoxF().size();
        // This is a cover scale. For example, a 100×50 picture drawn into 80×80 takes max(0.8,
        // 1.6) = 1.6, is drawn at 160×80 with x = −40, and loses 40 pixels on each side.
        const double cover = std::max(width / picture.width(), height / picture.height());
        const QSizeF drawn = picture * cover;
        src->renderer->render(&painter, QRectF(QPointF((width - drawn.width()) / 2, (height - drawn.height()) / 2), drawn));
    }
    // When the cache is full it is emptied entirely rather than evicting a single raster; it
    // refills on later draws.
    if (rasters_.size() >= kMaximumRasters) rasters_.clear();
    rasters_.emplace(key, raster);
    raster.setDevicePixelRatio(scale);
    return raster;
}

}  // namespace widget
