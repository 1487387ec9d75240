#pragma once
// The image kit's picture value: a libvips image (an immutable recipe, evaluated only when
// rendered) placed on an extent in y-up image space. Operations return new images and never
// touch pixels until a context renders them, so chains of scales and crops cost nothing until
// the end. An empty image has no pixels and renders nothing.
//
// The raster is the extent rounded to whole pixels: extent().width and height always equal the
// raster's, while the origin may be fractional after a transform.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "imaging/vips.h"

#include "imaging/image_geometry.h"

namespace imaging {

class Image {
public:
    // The empty image.
    Image() = default;
    // An image of the pixels with its extent's bottom-left corner at `origin`.
    explicit Image(vips::VImage pixels, Point origin = {});

    // An image freshly loaded from a picture file. A downscale of it decodes at the reduced size
    // (JPEG shrink-on-load, SVG drawn small) instead of decoding the whole picture first.
    static Image loadedFromFile(vips::VImage pixels, std::filesystem::path file);

    // The same image with its alpha band, if it has one, known to be fully opaque (its maker
    // checked): scales and quarter turns then resample the colour bands alone and put the
    // opaque band back, instead of premultiplying all four bands and dividing afterwards; the
    // result differs from that round trip by at most one level. Mirrors, translations, crops and
    // clamping keep the mark; other transforms drop it.
    Image withOpaqueAlpha() const;
    bool hasOpaqueAlpha() const { return opaque_; }

    bool isEmpty() const { return empty_; }
    // The rectangle the image covers; infinite for an edge-clamped image, empty for the empty image.
    Rect extent() const;
    bool isEdgeClamped() const { return clamped_; }
    // The raster; only meaningful for a non-empty image.
    const vips::VImage& pixels() const { return pixels_; }

    // The image moved by (dx, dy); the pixels are untouched.
    Image translated(double dx, double dy) const;
    // The image under an affine transform of image space; the extent becomes the bounding box of
    // the transformed extent. Scales, mirrors and quarter turns are exact raster operations.
    Image transformed(const AffineTransform& transform) const;
    // Scales by (sx, sy) about the image-space origin (no translation afterwards).
    Image scaledBy(double sx, double sy) const;
    // Uniform scale by `factor`, then translated so that the extent starts at (0, 0). A factor
    // that is not a positive finite number gives the empty image.
    Image scaled(float factor) const;
    // The part of the image inside `rect` (image space); empty when they do not overlap. An
    // edge-clamped image yields `rect` filled by repeating its edge pixels.
    Image cropped(const Rect& rect) const;
    // The image extended without bound by repeating its edge pixels.
    Image clampedToExtent() const;

    // max(width / extent width, height / extent height), each ratio in single precision: the
    // uniform scale at which the image covers a width × height box. 0 for the empty image.
    float fillScale(int width, int height) const;

    // Writes "label:number (x, y, width, height)" to the log (standard error); returns *this.
    const Image& logExtent(std::string_view label, long number) const;

private:
    vips::VImage pixels_;
    Point origin_;
    bool empty_ = true;
    bool clamped_ = false;
    bool opaque_ = false;
    std::shared_ptr<const std::filesystem::path> sourceFile_;
};

}  // namespace imaging
