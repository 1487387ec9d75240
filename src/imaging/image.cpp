#include "imaging/image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include <fmt/core.h>

#include "imaging/vips_runtime.h"

namespace imaging {
namespace {

constexpr double kTolerance = 1e-9;
// Beyond this, a transform result could never be rendered or even sized by libvips.
constexpr double kMaximumRasterSide = 1 << 20;

bool near(double value, double target) { return std::fabs(value - target) < kTolerance; }

double snapped(double value) {
    const double whole = std::round(value);
    return std::fabs(value - whole) < kTolerance * std::fmax(1.0, std::fabs(value)) ? whole : value;
}

int pixelCount(double length) { return std::max(1, static_cast<int>(std::lround(length))); }

// Resamples with alpha premultiplied, so transparent pixels do not bleed their colour into the
// edges of what is visible; the result keeps the source's sample format.
template <typename Resample>
vips::VImage resampled(const vips::VImage& in, Resample resample) {
    if (!in.has_alpha()) return resample(in);
    vips::VImage out = resample(in.premultiply()).unpremultiply();
    if (vips_band_format_isint(in.format())) out = out.round(VIPS_OPERATION_ROUND_RINT);
    return out.cast(in.format());
}

// The colour bands resampled alone, the opaque alpha band put back: the premultiplied float
// copy of all four bands and the division afterwards are skipped. The colour is still resampled
// in floats: libvips' 8- and 16-bit resamplers clip between their horizontal and vertical passes,
// which moves edges by up to three levels on a map and by tens on fine detail. None for a sample
// format this does not cover.
template <typename Resample>
std::optional<vips::VImage> resampledOpaque(const vips::VImage& in, Resample resample) {
    double opaque = 0;
    switch (in.format()) {
        case VIPS_FORMAT_UCHAR: opaque = 255; break;
        case VIPS_FORMAT_USHORT: opaque = 65535; break;
        default: return std::nullopt;
    }
    const vips::VImage colour = in.extract_band(0, vips::VImage::option()->set("n", in.bands() - 1));
    return resample(colour.cast(VIPS_FORMAT_FLOAT))
        .round(VIPS_OPERATION_ROUND_RINT)
        .cast(in.format())
        .bandjoin_const({opaque});
}

// Mirrors for negative factors, then resamples by the magnitudes (Lanczos 3 down and up). An
// alpha band known to be opaque is left out of the resampling.
vips::VImage flipAndResize(vips::VImage in, double sx, double sy, bool opaqueAlpha) {
    if (sx < 0) in = in.flip(VIPS_DIRECTION_HORIZONTAL);
    if (sy < 0) in = in.flip(VIPS_DIRECTION_VERTICAL);
    sx = std::fabs(sx), sy = std::fabs(sy);
    if (near(sx, 1) && near(sy, 1)) return in;
    // vips sizes the result as round(size × scale); asking for the exact pixel count keeps the
    // raster equal to the rounded extent even when the product sits near .5.
    const double hscale = pixelCount(in.width() * sx) / static_cast<double>(in.width());
    const double vscale = pixelCount(in.height() * sy) / static_cast<double>(in.height());
    const auto resize = [&](const vips::VImage& im) {
        return im.resize(hscale, vips::VImage::option()->set("vscale", vscale));
    };
    if (opaqueAlpha && in.has_alpha()) {
        if (std::optional<vips::VImage> out = resampledOpaque(in, resize)) return *out;
    }
    return resampled(in, resize);
}

vips::VImage withAlpha(const vips::VImage& in) {
    if (in.has_alpha()) return in;
    const double opaque = in.format() == VIPS_FORMAT_USHORT ? 65535.0 : 255.0;
    return in.bandjoin_const({opaque});
}

}  // namespace

Image::Image(vips::VImage pixels, Point origin) : pixels_(std::move(pixels)), origin_(origin), empty_(false) {}

Image Image::loadedFromFile(vips::VImage pixels, std::filesystem::path file) {
    Image image(std::move(pixels));
    image.sourceFile_ = std::make_shared<const std::filesystem::path>(std::move(file));
    return image;
}

Image Image::withOpaqueAlpha() const {
    Image marked = *this;
    marked.opaque_ = !empty_;
    return marked;
}

Rect Image::extent() const {
    if (empty_) return {};
    if (clamped_) return Rect::infinite();
    return {origin_.x, origin_.y, static_cast<double>(pixels_.width()), static_cast<double>(pixels_.height())};
}

Image Image::translated(double dx, double dy) const {
    Image moved = *this;
    moved.origin_.x += dx;
    moved.origin_.y += dy;
    return moved;
}

Image Image::transformed(const AffineTransform& t) const {
    if (empty_ || t.isIdentity()) return *this;
    const Rect from{origin_.x, origin_.y, static_cast<double>(pixels_.width()), static_cast<double>(pixels_.height())};
    Rect to = t.apply(from);
    // Trigonometry leaves quarter turns a few ulps off whole pixels.
    to.x = snapped(to.x), to.y = snapped(to.y), to.width = snapped(to.width), to.height = snapped(to.height);
    // Degenerate, non-finite or absurdly enlarging transforms have no raster to give.
    const double determinant = t.a * t.d - t.b * t.c;
    if (!std::isfinite(to.x) || !std::isfinite(to.y) || !std::isfinite(to.width) || !std::isfinite(to.height) ||
        std::fabs(determinant) < kTolerance || to.width > kMaximumRasterSide || to.height > kMaximumRasterSide) {
        return {};
    }
    // The same map on raster coordinates (x right, y down from the top-left of the extent).
    const double m00 = t.a, m01 = -t.c, m10 = -t.b, m11 = t.d;
    if (near(m00, 1) && near(m01, 0) && near(m10, 0) && near(m11, 1)) return translated(t.tx, t.ty);

    vips::VImage out;
    bool keepsOpaque = false;  // scales, mirrors and quarter turns add no transparency
    try {
        if (near(m01, 0) && near(m10, 0)) {
            const bool shrinkOnLoad = sourceFile_ && m00 > 0 && m11 > 0 && m00 < 1 && m11 < 1;
            if (shrinkOnLoad) {
                auto options = vips::VImage::option()
                                   ->set("height", pixelCount(from.height * m11))
                                   ->set("size", VIPS_SIZE_FORCE)
                                   ->set("no_rotate", true)
                                   ->set("fail_on", VIPS_FAIL_ON_ERROR);
                const int width = pixelCount(from.width * m00);
                out = vips::VImage::thumbnail(sourceFile_->c_str(), width, options);
            } else {
                out = flipAndResize(pixels_, m00, m11, opaque_);
                keepsOpaque = true;
            }
        } else if (near(m00, 0) && near(m11, 0)) {
            // A quarter turn clockwise on the raster is [[0, -1], [1, 0]]; what is left is diagonal.
            out = flipAndResize(pixels_.rot(VIPS_ANGLE_D90), -m01, m10, opaque_);
            keepsOpaque = true;
        } else {
            // Output raster point = M · input raster point + offset, derived from the extents.
            const double offsetX = t.a * from.x + t.c * from.maxY() + t.tx - to.x;
            const double offsetY = to.maxY() - (t.b * from.x + t.d * from.maxY() + t.ty);
            out = resampled(withAlpha(pixels_), [&](const vips::VImage& im) {
                return im.affine({m00, m01, m10, m11},
                                 vips::VImage::option()
                                     ->set("odx", offsetX)
                                     ->set("ody", offsetY)
                                     ->set("oarea", std::vector<int>{0, 0, pixelCount(to.width), pixelCount(to.height)})
                                     ->set("interpolate", vips::VInterpolate::new_from_name("bilinear")));
            });
        }
    } catch (const vips::VError& error) {
        std::fprintf(stderr, "imaging: transform failed: %s\n", takeVipsError(error).c_str());
        return {};
    }
    Image result(std::move(out), to.origin());
    result.clamped_ = clamped_;
    result.opaque_ = opaque_ && keepsOpaque;
    return result;
}

Image Image::scaledBy(double sx, double sy) const { return transformed(AffineTransform::scale(sx, sy)); }

Image Image::scaled(float factor) const {
    if (!(factor > 0) || !std::isfinite(factor)) return {};
    const Image s = scaledBy(factor, factor);
    const Rect e = s.extent();
    return s.isEdgeClamped() ? s : s.translated(-e.x, -e.y);
}

Image Image::cropped(const Rect& rect) const {
    if (empty_ || rect.isEmpty()) return {};
    const double top = origin_.y + pixels_.height();  // image-space y of the raster's first row
    try {
        if (clamped_) {
            const int width = pixelCount(rect.width), height = pixelCount(rect.height);
            if (rect.isInfinite() || static_cast<std::int64_t>(width) * height > kMaximumDecodedPixels) return {};
            const int left = static_cast<int>(std::floor(rect.x - origin_.x));
            const int row = static_cast<int>(std::floor(top - rect.maxY()));
            vips::VImage out = pixels_.embed(-left, -row, width, height,
                                             vips::VImage::option()->set("extend", VIPS_EXTEND_COPY));
            Image part(std::move(out), rect.origin());
            part.opaque_ = opaque_;
            return part;
        }
        const Rect inside = extent().intersection(rect);
        if (inside.isEmpty()) return {};
        const int left = std::clamp(static_cast<int>(std::lround(inside.x - origin_.x)), 0, pixels_.width() - 1);
        const int row = std::clamp(static_cast<int>(std::lround(top - inside.maxY())), 0, pixels_.height() - 1);
        const int width = std::min(pixelCount(inside.width), pixels_.width() - left);
        const int height = std::min(pixelCount(inside.height), pixels_.height() - row);
        if (left == 0 && row == 0 && width == pixels_.width() && height == pixels_.height()) return *this;
        Image part(pixels_.crop(left, row, width, height), inside.origin());
        part.opaque_ = opaque_;
        return part;
    } catch (const vips::VError& error) {
        std::fprintf(stderr, "imaging: crop failed: %s\n", takeVipsError(error).c_str());
        return {};
    }
}

Image Image::clampedToExtent() const {
    if (empty_) return {};
    Image clamped = *this;
    clamped.clamped_ = true;
    clamped.sourceFile_.reset();
    return clamped;
}

float Image::fillScale(int width, int height) const {
    if (empty_ || clamped_) return 0;
    const float sx = static_cast<float>(width) / static_cast<float>(pixels_.width());
    const float sy = static_cast<float>(height) / static_cast<float>(pixels_.height());
    return std::max(sx, sy);
}

const Image& Image::logExtent(std::string_view label, long number) const {
    const Rect e = extent();
    fmt::print(stderr, "{}:{} ({:.1f}, {:.1f}, {:.1f}, {:.1f})\n", label, number, e.x, e.y, e.width, e.height);
    return *this;
}

}  // namespace imaging
