#pragma once
// An RGBA picture in memory (straight alpha, 0..1 per channel) with the few drawing
// operations the asset generators need, and saving through libvips.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "colour_scale.h"

namespace assets {

// A coverage mask (0..1), e.g. rendered text.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> coverage;
    float at(int x, int y) const { return coverage[std::size_t(y) * width + x]; }
};

class Canvas {
public:
    Canvas(int width, int height, Rgb fill = {}, float alpha = 0.0f);

    int width() const { return width_; }
    int height() const { return height_; }

    void setPixel(int x, int y, Rgb colour, float alpha = 1.0f);
    Rgb pixel(int x, int y) const;
    float alpha(int x, int y) const { return rgba_[index(x, y) + 3]; }

    // Composites colour over the canvas with coverage alpha (anti-aliased edges come in as
    // fractional alpha). Pixels outside the canvas are ignored.
    void blend(int x, int y, Rgb colour, float alpha);
    void fillRect(double x0, double y0, double x1, double y1, Rgb colour, float alpha = 1.0f);
    void fillDisc(double cx, double cy, double radius, Rgb colour, float alpha = 1.0f);
    void strokeCircle(double cx, double cy, double radius, double lineWidth, Rgb colour, float alpha = 1.0f);
    void drawMask(const Mask& mask, int x, int y, Rgb colour, float alpha = 1.0f);

    // Writes PNG (with alpha) or JPEG (flattened on black, quality 1..100) by the extension.
    // Returns an error text on failure.
    std::optional<std::string> save(const std::filesystem::path& file, int jpegQuality = 90) const;

    static std::optional<Canvas> load(const std::filesystem::path& file, std::string& error);

private:
    std::size_t index(int x, int y) const { return (std::size_t(y) * width_ + x) * 4; }
    int width_;
    int height_;
    std::vector<float> rgba_;
};

// Text rendered by Pango through libvips: white coverage of the UTF-8 text in the given font
// description (e.g. "DejaVu Sans Bold 20"), at 72 dpi so the size is in pixels; extra space
// of letterSpacingPx between letters. An empty mask when the text cannot be rendered.
Mask renderText(const std::string& utf8, const std::string& font, double letterSpacingPx = 0.0);

// The mask grown by radius pixels with a soft edge, for a halo behind text.
Mask dilate(const Mask& mask, int radius);

}  // namespace assets
