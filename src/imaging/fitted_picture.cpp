#include "imaging/fitted_picture.h"

#include <QRgb>

#include <bit>
#include <cstring>
#include <optional>

#include "imaging/image_context.h"
#include "imaging/picture_limits.h"
#include "imaging/vips.h"
#include "imaging/vips_runtime.h"

namespace imaging {
namespace {

static_assert(std::endian::native == std::endian::little, "premultiplied ARGB32 is written as B, G, R, A bytes");

// Where the picture comes from: a file, or bytes in memory.
struct Source {
    const std::filesystem::path* file = nullptr;
    std::span<const std::uint8_t> bytes;
};

// The rows arriving top to bottom from libvips, each pixel written where its orientation puts it.
struct Scatter {
    std::uint8_t* pixels;
    int width, height;    // of the picture as stored
    int outWidth;         // of the upright picture
    int orientation;      // EXIF: 1 upright … 8
    PixelLayout layout;
    const std::atomic<bool>* cancelled;

    // The upright position of stored pixel (x, y).
    std::size_t target(int x, int y) const {
        int ox = x, oy = y;
        switch (orientation) {
            case 2: ox = width - 1 - x; break;
            case 3: ox = width - 1 - x, oy = height - 1 - y; break;
            case 4: oy = height - 1 - y; break;
            case 5: ox = y, oy = x; break;
            case 6: ox = height - 1 - y, oy = x; break;
            case 7: ox = height - 1 - y, oy = width - 1 - x; break;
            case 8: ox = y, oy = width - 1 - x; break;
            default: break;
        }
        return (std::size_t(oy) * std::size_t(outWidth) + std::size_t(ox)) * 4;
    }

    static int write(VipsRegion* region, VipsRect* area, void* self) {
        const auto& s = *static_cast<const Scatter*>(self);
        for (int y = area->top; y < area->top + area->height; ++y) {
            const auto* from = reinterpret_cast<const std::uint8_t*>(VIPS_REGION_ADDR(region, area->left, y));
            for (int x = area->left; x < area->left + area->width; ++x, from += 4) {
                std::uint8_t* to = s.pixels + s.target(x, y);
                if (s.layout == PixelLayout::rgba) {
                    std::memcpy(to, from, 4);
                } else {
                    const QRgb premultiplied = qPremultiply(qRgba(from[0], from[1], from[2], from[3]));
                    std::memcpy(to, &premultiplied, 4);
                }
            }
        }
        return s.cancelled && s.cancelled->load(std::memory_order_relaxed) ? -1 : 0;
    }
};

// The bytes as a libvips source. A file is named as it is: a name given to libvips directly would
// have any "[…]" in it read as loader options.
vips::VSource sourceOf(const Source& source) {
    if (source.file) return vips::VSource::new_from_file(source.file->c_str());
    return vips::VSource::new_from_memory(source.bytes.data(), source.bytes.size());
}

vips::VImage header(const Source& source) {
    return vips::VImage::new_from_source(
        sourceOf(source), "",
        vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)->set("fail_on", VIPS_FAIL_ON_ERROR));
}

vips::VImage fitted(const Source& source, int maxSide) {
    // A square box fits the upright picture as well as the stored one. Damage fails the decode
    // (the loader's own option: thumbnail's fail_on does not reach it).
    return vips::VImage::thumbnail_source(sourceOf(source), maxSide,
                                          vips::VImage::option()
                                              ->set("height", maxSide)
                                              ->set("size", VIPS_SIZE_DOWN)
                                              ->set("no_rotate", true)
                                              ->set("option_string", "[fail_on=error]"));
}

// libvips' message as part of a sentence: one line, no trailing space.
std::string vipsReason(std::string message) {
    vips_error_clear();
    for (char& c : message)
        if (c == '\n') c = ' ';
    while (!message.empty() && message.back() == ' ') message.pop_back();
    return message.empty() ? std::string("damaged or unsupported data") : message;
}

int orientationOf(const vips::VImage& image) {
    if (image.get_typeof(VIPS_META_ORIENTATION) == 0) return 1;
    const int tag = image.get_int(VIPS_META_ORIENTATION);
    return tag >= 1 && tag <= 8 ? tag : 1;
}

DecodedPicture decode(const Source& source, int maxSide, PixelLayout layout, const std::atomic<bool>* cancelled) {
    startVips();
    DecodedPicture out;
    if (maxSide <= 0) {
        out.refusal = "There is no room to show the picture in.";
        return out;
    }
    if (!source.file) {
        const char* loader = vips_foreign_find_load_buffer(source.bytes.data(), source.bytes.size());
        if (!loader) {
            vips_error_clear();
            out.refusal = "The data is not a picture this program reads.";
            return out;
        }
        // Vector art may reference other files; it is only trusted from the resource directory.
        if (std::strstr(loader, "Svg")) {
            out.refusal = "SVG pictures are not read from inside other files.";
            return out;
        }
    }
    try {
        const vips::VImage stored = header(source);
        if (auto why = pictureRefusal(stored, PictureBytes{source.file, source.bytes})) {
            out.refusal = *why;
            return out;
        }
        const int orientation = orientationOf(stored);
        const vips::VImage rgba = toRgba8(fitted(source, maxSide));
        const bool turned = orientation >= 5;
        out.width = turned ? rgba.height() : rgba.width();
        out.height = turned ? rgba.width() : rgba.height();
        std::shared_ptr<std::uint8_t[]> pixels(new std::uint8_t[std::size_t(out.width) * std::size_t(out.height) * 4]);
        Scatter scatter{pixels.get(), rgba.width(), rgba.height(), out.width, orientation, layout, cancelled};
        if (vips_sink_disc(rgba.get_image(), &Scatter::write, &scatter) != 0) {
            const std::string why = vipsReason(vips_error_buffer());
            if (cancelled && cancelled->load()) {
                out.cancelled = true;
                out.refusal = "The picture was not read to the end.";
            } else {
                out.refusal = "The picture is damaged and cannot be decoded (" + why + ").";
            }
            return out;
        }
        out.pixels = std::move(pixels);
    } catch (const vips::VError& error) {
        out.refusal = "The picture cannot be read (" + vipsReason(error.what()) + ").";
    } catch (const std::bad_alloc&) {
        out.refusal = "There is not enough memory to show the picture.";
    }
    return out;
}

}  // namespace

DecodedPicture decodeFittedPicture(const std::filesystem::path& file, int maxSide, PixelLayout layout,
                                   const std::atomic<bool>* cancelled) {
    return decode(Source{&file, {}}, maxSide, layout, cancelled);
}

DecodedPicture decodeFittedPicture(std::span<const std::uint8_t> bytes, int maxSide, PixelLayout layout,
                                   const std::atomic<bool>* cancelled) {
    return decode(Source{nullptr, bytes}, maxSide, layout, cancelled);
}

}  // namespace imaging
