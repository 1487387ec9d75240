/*
 * Renders a landmark picture by sampling a global equirectangular colour map through an
 * orthographic projection centred on the landmark, then drawing an extent ring and a km scale bar
 * over it. loadColourMap turns an image file into the packed 8-bit RGB that ColourMap::sample
 * reads bilinearly, and shadeWithRelief merges two such maps of equal size into one surface.
 * renderScaleCaptions builds one caption per entry of kScaleLengthsKm, and renderLandmarkPicture
 * looks up the length that niceScaleLengthKm picks from the same table. isSafePictureName vets
 * names before they become output file names.
 */
#include "landmark_picture.h"

#include <vips/vips8>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "asset-kit/orthographic.h"

namespace assets {

namespace {
// Converts between kilometres and sphere radii; the orthographic view works in radii.
constexpr double kMarsRadiusKm = 3389.5;
// Must stay ascending: niceScaleLengthKm keeps the last entry that fits.
constexpr int kScaleLengthsKm[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
}  // namespace

Rgb ColourMap::sample(double latitudeDeg, double longitudeDeg) const {
    // Every pixel of every picture comes through here: row pointers and float weights only.
    const float y = std::clamp(float((90.0 - latitudeDeg) * height / 180.0 - 0.5), 0.0f, float(height - 1));
    // Not clamped, because longitude wraps; for example, on a 1440-wide map longitude 0 gives x =
    // -0.5, so cf = -1, c0 = 1439 and c1 = 0, with fx = 0.5 blending the last and first columns
    // equally.
    const float x = float(longitudeDeg * width / 360.0 - 0.5);
    // Capping r0 at height - 2 keeps the row below it inside the map; at the bottom row r0 =
    // height - 2 and fy becomes 1, so only the bottom row counts.
    const int r0 = std::min(int(y), height - 2), cf = int(std::floor(x));
    const float fy = y - float(r0), fx = x - float(cf);
    // C++ % keeps the sign of a negative x, so the next line moves it back into range.
    int c0 = cf % width;
    if (c0 < 0) c0 += width;
    const int c1 = c0 + 1 == width ? 0 : c0 + 1;
    const unsigned char* top = &rgb[std::size_t(r0) * width * 3];
    const unsigned char* bottom = top + std::size_t(width) * 3;
    // The four weights sum to 1, so the result stays in 0..1 after the 1/255 scale.
    const float w00 = (1 - fx) * (1 - fy), w01 = fx * (1 - fy), w10 = (1 - fx) * fy, w11 = fx * fy;
    float out[3];
    for (int k = 0; k < 3; ++k)
        out[k] = (top[c0 * 3 + k] * w00 + top[c1 * 3 + k] * w01 + bottom[c0 * 3 + k] * w10 + bottom[c1 * 3 + k] * w11) *
                 (1.0f / 255.0f);
    return {out[0], out[1], out[2]};
}

std::optional<ColourMap> loadColourMap(const std::filesystem::path& file, std::string& error) {
    try {
        // Converts to sRGB, drops any alpha by flattening and casts to 8 bits, so the buffer is
        // always width × height × 3 bytes in the layout that sample indexes.
        auto image = vips::VImage::new_from_file(file.c_str()).colourspace(VIPS_INTERPRETATION_sRGB);
        if (image.has_alpha()) image = image.flatten();
        image = image.cast(VIPS_FORMAT_UCHAR);
        // sample reads rows r0 and r0 + 1 and two columns, so a map needs at least 2 × 2 pixels.
        if (image.bands() != 3 || image.width() < 2 || image.height() < 2) {
            error = file.string() + ": not an RGB map";
            return std::nullopt;
        }
        std::size_t size = 0;
        auto* data = static_cast<unsigned char*>(image.write_to_memory(&size));
        ColourMap map{image.width(), image.height(), std::vector<unsigned char>(data, data + size)};
        // The libvips buffer is copied into the vector and then released here, so the ColourMap
        // owns its own bytes.
        g_free(data);
        return map;
    } catch (const vips::VError& e) {
        error = "cannot read " + file.string() + ": " + e.what();
        return std::nullopt;
    }
}

ColourMap shadeWithRelief(const ColourMap& colours, const ColourMap& relief) {
    ColourMap out = colours;
    // Luminance of the relief map's flat mid tone (its ochre under the default light).
    constexpr double kFlat = 0.30 * 0xa8 + 0.59 * 0x68 + 0.11 * 0x3c;
    // Pixels are paired by byte offset, and the loop stops at the shorter buffer.
    for (std::size_t i = 0; i + 2 < out.rgb.size() && i + 2 < relief.rgb.size(); i += 3) {
        const double luminance = 0.30 * relief.rgb[i] + 0.59 * relief.rgb[i + 1] + 0.11 * relief.rgb[i + 2];
        // With kFlat ≈ 118.4, a relief pixel at that luminance gives factor 1; black gives 0.5,
        // and luminance 236.7 or more reaches the 1.5 cap.
        const double factor = std::clamp(0.5 + 0.5 * luminance / kFlat, 0.45, 1.5);
        for (int k = 0; k < 3; ++k)
            out.rgb[i + k] = static_cast<unsigned char>(std::min(255.0, colours.rgb[i + k] * factor + 0.5));
    }
    return out;
}

ScaleCaptions renderScaleCaptions() {
    ScaleCaptions captions;
    // Keys are the table's lengths, which is what lets renderLandmarkPicture find a caption for
    // any length niceScaleLengthKm returns.
    for (int km : kScaleLengthsKm) captions[km] = renderText(std::to_string(km) + " km", "DejaVu Sans Bold 13");
    return captions;
}

bool isSafePictureName(const std::string& name) {
    // The minimum of 5 leaves a stem of at least one character, so stem.front() below is valid.
    if (name.size() < 5 || name.size() > 200 || !name.ends_with(".jpg")) return false;
    const std::string stem = name.substr(0, name.size() - 4);
    // Dots, slashes and capitals all fail, so "a-1.jpg" passes while "../x.jpg", "A.jpg" and
    // "-a.jpg" do not.
    return stem.front() != '-' && std::all_of(stem.begin(), stem.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// For example, diameter 50 km gives 300 km and diameter 200 km gives 600 km.
double fieldOfViewKm(double diameterKm) { return std::max(300.0, 3.0 * diameterKm); }

int niceScaleLengthKm(double limitKm) {
    // A limit below 1 km still returns 1, the first entry.
    int best = kScaleLengthsKm[0];
    for (int km : kScaleLengthsKm)
        if (km <= limitKm) best = km;
    return best;
}

Canvas renderLandmarkPicture(const ColourMap& surface, const ScaleCaptions& captions,
                             double latitudeDeg, double longitudeDeg, double diameterKm, const PictureStyle& style) {
    const Rgb space = rgbFromHex(0x06060a);
    Canvas canvas(style.width, style.height, space, 1.0f);
    const OrthographicView view(latitudeDeg, longitudeDeg);
    // Sphere radii per pixel; a view wider than the planet shows the whole disc with a margin.
    const double halfWidthRadii = std::min(fieldOfViewKm(diameterKm) / 2 / kMarsRadiusKm, 1.15 * style.width / style.height);
    const double radiiPerPixel = halfWidthRadii / (style.width / 2.0);
    for (int y = 0; y < style.height; ++y)
        for (int x = 0; x < style.width; ++x) {
            // Pixel centres, measured from the picture centre; py is negated so rows going down
            // give decreasing py.
            const double px = (x + 0.5 - style.width / 2.0) * radiiPerPixel;
            const double py = (style.height / 2.0 - y - 0.5) * radiiPerPixel;
            const auto point = view.unproject(px, py);
            // Off-disc pixels keep the background colour the canvas was filled with.
            if (!point) continue;
            const Rgb c = surface.sample(point->latitudeDeg, point->longitudeDeg);
            // The factor is 1 where the limb cosine is 1 and 0.55 where it is 0.
            const float limb = float(0.55 + 0.45 * std::sqrt(OrthographicView::limbCosine(px, py)));
            canvas.setPixel(x, y, {c.r * limb, c.g * limb, c.b * limb});
        }
    const double cx = style.width / 2.0, cy = style.height / 2.0;
    const double extentAngle = diameterKm / 2 / kMarsRadiusKm;
    // Skipped for an unknown diameter, and when the extent reaches a quarter turn or more from the
    // centre.
    if (diameterKm > 0 && extentAngle < std::numbers::pi / 2) {
        // A small circle about the view centre projects to a circle of radius sin(angle).
        const double ringPx = std::sin(extentAngle) / radiiPerPixel;
        // The wide dark stroke goes down first so the thin white one above it stays readable on
        // bright ground.
        canvas.strokeCircle(cx, cy, ringPx, 3.5, rgbFromHex(0x000000), 0.55f);
        canvas.strokeCircle(cx, cy, ringPx, 1.5, rgbFromHex(0xffffff), 0.9f);
    }
    // Scale bar, bottom left: lengths hold at the centre of the view.
    const double kmPerPixel = radiiPerPixel * kMarsRadiusKm;
    // The bar may span at most 28% of the width; with 0.469 km per pixel the limit is 84 km, so
    // the bar is 50 km and 106.7 px long.
    const int lengthKm = niceScaleLengthKm(kmPerPixel * style.width * 0.28);
    const double barPx = lengthKm / kmPerPixel;
    const double x0 = 16, yBar = style.height - 16;
    const Rgb white = rgbFromHex(0xffffff), shadow = rgbFromHex(0x000000);
    // The translucent shadow is drawn first, then the white bar and its two end ticks on top.
    canvas.fillRect(x0 - 2, yBar - 5, x0 + barPx + 2, yBar + 2, shadow, 0.5f);
    canvas.fillRect(x0, yBar - 3, x0 + barPx, yBar, white);
    canvas.fillRect(x0, yBar - 8, x0 + 1.5, yBar, white);
    canvas.fillRect(x0 + barPx - 1.5, yBar - 8, x0 + barPx, yBar, white);
    // The caption sits 10 px above the bar; its outline is the mask dilated by 2 and shifted up
    // and left by 2.
    if (auto found = captions.find(lengthKm); found != captions.end()) {
        const Mask& text = found->second;
        const int tx = int(x0), ty = int(yBar - 10 - text.height);
        canvas.drawMask(dilate(text, 2), tx - 2, ty - 2, shadow, 0.6f);
        canvas.drawMask(text, tx, ty, white);
    }
    return canvas;
}

}  // namespace assets
