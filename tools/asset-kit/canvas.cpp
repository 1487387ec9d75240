/*
 * Keeps a picture as floating-point RGBA in straight alpha and draws into it. Shapes and masks
 * work out each pixel's fractional coverage and pass it to blend, which composites with the "over"
 * rule, so edges come out anti-aliased. setPixel is the one drawing call that writes a pixel
 * outright instead. Text is rendered by libvips into a Mask; drawMask composites it, and dilate
 * grows it into a halo. save and load convert between the float buffer and 8-bit files through
 * libvips, which ensureVips initialises on first use. libvips errors are caught and returned as
 * text, an empty optional or an empty mask.
 */
#include "canvas.h"

#include <vips/vips8>

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

// Escapes the three characters Pango markup reads as syntax, so user text shows literally inside
// the span that renderText may wrap around it.
std::string escapeMarkup(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += ch;
        }
    }
    return out;
}

// libvips is initialised on the first call only, because a function-local static is initialised
// once, even with concurrent callers.
void ensureVips() {
    static const bool started = [] { return VIPS_INIT("areolux-assets") == 0; }();
    (void)started;
}

}  // namespace

// The defaults give transparent black. The buffer holds four floats per pixel, row by row, as
// index() computes.
Canvas::Canvas(int width, int height, Rgb fill, float alpha)
    : width_(width), height_(height), rgba_(std::size_t(width) * height * 4) {
    for (std::size_t i = 0; i < rgba_.size(); i += 4) {
        rgba_[i] = fill.r;
        rgba_[i + 1] = fill.g;
        rgba_[i + 2] = fill.b;
        rgba_[i + 3] = alpha;
    }
}

// Overwrites colour and alpha without compositing. Coordinates outside the canvas are ignored.
void Canvas::setPixel(int x, int y, Rgb colour, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float* p = &rgba_[index(x, y)];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = alpha;
}

// Returns the straight (unmultiplied) colour; the pixel's alpha is read separately through
// alpha().
Rgb Canvas::pixel(int x, int y) const {
    const float* p = &rgba_[index(x, y)];
    return {p[0], p[1], p[2]};
}

void Canvas::blend(int x, int y, Rgb colour, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0.0f) return;
    // Coverage times alpha can exceed 1, for example from a mask; clamping keeps (1 − alpha) and
    // keep from going negative.
    alpha = std::min(alpha, 1.0f);
    float* p = &rgba_[index(x, y)];
    const float outAlpha = alpha + p[3] * (1.0f - alpha);
    if (outAlpha <= 0.0f) return;
    const float keep = p[3] * (1.0f - alpha);
    p[0] = (colour.r * alpha + p[0] * keep) / outAlpha;
    p[1] = (colour.g * alpha + p[1] * keep) / outAlpha;
    p[2] = (colour.b * alpha + p[2] * keep) / outAlpha;
    p[3] = outAlpha;
}

void Canvas::fillRect(double x0, double y0, double x1, double y1, Rgb colour, float alpha) {
    for (int y = std::max(0, int(std::floor(y0))); y < std::min(height_, int(std::ceil(y1))); ++y)
        for (int x = std::max(0, int(std::floor(x0))); x < std::min(width_, int(std::ceil(x1))); ++x) {
            const double cover = std::clamp(std::min(x + 1.0, x1) - std::max(double(x), x0), 0.0, 1.0) *
                                 std::clamp(std::min(y + 1.0, y1) - std::max(double(y), y0), 0.0, 1.0);
            blend(x, y, colour, float(cover) * alpha);
        }
}

// Coverage is radius − d + 0.5, clamped to 0..1, where d runs from the centre to the pixel centre.
// For radius 3, a pixel at d = 3 gets 0.5, so the edge ramps over one pixel; the box is padded by
// a pixel to reach that ramp.
void Canvas::fillDisc(double cx, double cy, double radius, Rgb colour, float alpha) {
    for (int y = std::max(0, int(cy - radius - 1)); y <= std::min(height_ - 1, int(cy + radius + 1)); ++y)
        for (int x = std::max(0, int(cx - radius - 1)); x <= std::min(width_ - 1, int(cx + radius + 1)); ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            blend(x, y, colour, float(std::clamp(radius - d + 0.5, 0.0, 1.0)) * alpha);
        }
}

void Canvas::strokeCircle(double cx, double cy, double radius, double lineWidth, Rgb colour, float alpha) {
    // Only the pixels of the annulus are visited: per row, the spans between the inner and
    // outer circles (a big ring must not cost a pass over the whole picture).
    const double outer = radius + lineWidth / 2 + 1, inner = std::max(0.0, radius - lineWidth / 2 - 1);
    // Coverage depends on the distance from the ring's centre line: lineWidth/2 − d + 0.5,
    // clamped, the same one-pixel ramp as fillDisc.
    auto paint = [&](int y, int x) {
        const double d = std::abs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius);
        blend(x, y, colour, float(std::clamp(lineWidth / 2 - d + 0.5, 0.0, 1.0)) * alpha);
    };
    for (int y = std::max(0, int(cy - outer)); y <= std::min(height_ - 1, int(cy + outer)); ++y) {
        const double dy = std::abs(y + 0.5 - cy);
        if (dy > outer) continue;
        // far and near are the half-widths of the outer and inner circles on this row. near is 0
        // when the row misses the inner circle, and then the left and right spans meet in the
        // middle.
        const double far = std::sqrt(outer * outer - dy * dy);
        const double near = dy < inner ? std::sqrt(inner * inner - dy * dy) : 0.0;
        const int leftFrom = std::max(0, int(std::floor(cx - far))), leftTo = std::min(width_ - 1, int(std::ceil(cx - near)));
        // Starting the right span after leftTo keeps a pixel from being blended twice where the
        // spans touch, which would double its coverage.
        const int rightFrom = std::max(leftTo + 1, std::max(0, int(std::floor(cx + near)))),
                  rightTo = std::min(width_ - 1, int(std::ceil(cx + far)));
        for (int x = leftFrom; x <= leftTo; ++x) paint(y, x);
        for (int x = rightFrom; x <= rightTo; ++x) paint(y, x);
    }
}

// Mask pixel (mx, my) lands at (x + mx, y + my); blend drops whatever falls outside the canvas.
void Canvas::drawMask(const Mask& mask, int x, int y, Rgb colour, float alpha) {
    for (int my = 0; my < mask.height; ++my)
        for (int mx = 0; mx < mask.width; ++mx) blend(x + mx, y + my, colour, mask.at(mx, my) * alpha);
}

// JPEG has no alpha, so each channel is multiplied by alpha, which flattens the picture onto
// black; PNG writes straight colour plus alpha.
std::optional<std::string> Canvas::save(const std::filesystem::path& file, int jpegQuality) const {
    ensureVips();
    const bool jpeg = file.extension() == ".jpg" || file.extension() == ".jpeg";
    const int bands = jpeg ? 3 : 4;
    std::vector<unsigned char> bytes(std::size_t(width_) * height_ * bands);
    for (std::size_t i = 0, n = std::size_t(width_) * height_; i < n; ++i)
        for (int b = 0; b < bands; ++b) {
            const float v = jpeg ? rgba_[i * 4 + b] * rgba_[i * 4 + 3] : rgba_[i * 4 + b];
            // Adding 0.5 before truncating rounds to the nearest step, so 0.5 becomes 128.
            bytes[i * bands + b] = static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    try {
        auto image = vips::VImage::new_from_memory(bytes.data(), bytes.size(), width_, height_, bands,
                                                   VIPS_FORMAT_UCHAR)
                         .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
        if (jpeg)
            image.jpegsave(file.c_str(), vips::VImage::option()
                                             ->set("Q", jpegQuality)
                                             ->set("strip", true)
                                             ->set("optimize_coding", true));
        else
            image.pngsave(file.c_str(), vips::VImage::option()->set("compression", 9)->set("strip", true));
    } catch (const vips::VError& e) {
        // libvips failures come back as text; std::nullopt means the file was written.
        return std::string("cannot write ") + file.string() + ": " + e.what();
    }
    return std::nullopt;
}

// Any readable image is turned into 8-bit sRGB with an alpha band, matching rgba_'s four bands,
// then scaled to 0..1.
std::optional<Canvas> Canvas::load(const std::filesystem::path& file, std::string& error) {
    ensureVips();
    try {
        auto image = vips::VImage::new_from_file(file.c_str()).colourspace(VIPS_INTERPRETATION_sRGB);
        if (image.format() != VIPS_FORMAT_UCHAR) image = image.cast(VIPS_FORMAT_UCHAR);
        // A constant 255 band makes images without alpha fully opaque.
        if (!image.has_alpha()) image = image.bandjoin_const({255});
        std::size_t size = 0;
        auto* data = static_cast<unsigned char*>(image.write_to_memory(&size));
        Canvas canvas(image.width(), image.height());
        // The copy stops at the smaller of the two buffers.
        for (std::size_t i = 0; i < canvas.rgba_.size() && i < size; ++i) canvas.rgba_[i] = data[i] / 255.0f;
        // write_to_memory returns a glib allocation, so it is released with g_free.
        g_free(data);
        return canvas;
    } catch (const vips::VError& e) {
        error = std::string("cannot read ") + file.string() + ": " + e.what();
        return std::nullopt;
    }
}

Mask renderText(const std::string& utf8, const std::string& font, double letterSpacingPx) {
    ensureVips();
    Mask mask;
    std::string markup = escapeMarkup(utf8);
    if (letterSpacingPx != 0.0)
        markup = "<span letter_spacing=\"" + std::to_string(long(letterSpacingPx * 1024)) + "\">" + markup + "</span>";
    try {
        auto image = vips::VImage::text(markup.c_str(),
                                        vips::VImage::option()->set("font", font.c_str())->set("dpi", 72));
        std::size_t size = 0;
        auto* data = static_cast<unsigned char*>(image.write_to_memory(&size));
        mask.width = image.width();
        mask.height = image.height();
        mask.coverage.resize(size);
        // The text image has one 8-bit band, so each byte is one pixel's coverage.
        for (std::size_t i = 0; i < size; ++i) mask.coverage[i] = data[i] / 255.0f;
        g_free(data);
    } catch (const vips::VError&) {
        // On failure the mask is 0×0, so drawing it changes nothing.
        mask = {};
    }
    return mask;
}

// The output grows by radius on every side so the halo is not clipped. Each output pixel takes the
// maximum over its neighbours of source coverage times a falloff of radius + 0.5 − distance. For
// radius 2, a neighbour at distance 2 counts 0.5 and one at (2, 1), distance 2.24, counts 0.26.
Mask dilate(const Mask& mask, int radius) {
    Mask out{mask.width + 2 * radius, mask.height + 2 * radius, {}};
    out.coverage.assign(std::size_t(out.width) * out.height, 0.0f);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float best = 0.0f;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    // Output coordinates are shifted back by radius, so output (radius, radius)
                    // reads source (0, 0).
                    const int sx = x - radius + dx, sy = y - radius + dy;
                    if (sx < 0 || sy < 0 || sx >= mask.width || sy >= mask.height) continue;
                    const float falloff = std::clamp(float(radius + 0.5 - std::hypot(dx, dy)), 0.0f, 1.0f);
                    best = std::max(best, mask.at(sx, sy) * falloff);
                }
            out.coverage[std::size_t(y) * out.width + x] = best;
        }
    return out;
}

}  // namespace assets
