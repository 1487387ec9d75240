#pragma once
// The widget's pictures ("mars_small", "opportunity", "curiosity", "perseverance"): SVG
// illustrations in the resource directory, rasterised at exactly the pixel size they are
// drawn at, so they stay sharp at any device pixel ratio. Rasters are cached by name and
// size; one instance is shared by all views of a widget and may be used from any thread.

#include <QImage>
#include <QSizeF>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>

class QSvgRenderer;

namespace widget {

class WidgetImages {
public:
    // Looks the pictures up as "<name>.svg" in `resourceDirectory` (root, then its subfolders).
    explicit WidgetImages(std::filesystem::path resourceDirectory);
    // The process's resource directory.
    WidgetImages();
    ~WidgetImages();

    // The picture scaled to fill `size` (logical pixels) keeping its aspect ratio, centred and
    // cropped, at `scale` device pixels per logical pixel. A picture that is missing or
    // unreadable comes back as a null image (reported once on stderr).
    QImage image(std::string_view name, QSizeF size, double scale) const;

private:
    struct Source;
    const Source* source(std::string_view name) const;  // call with mutex_ held

    std::filesystem::path directory_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, std::unique_ptr<Source>, std::less<>> sources_;
    mutable std::map<std::tuple<std::string, int, int>, QImage> rasters_;
};

}  // namespace widget
