// asset-review: one contact-sheet PNG of the generated pictures (maps with a 30° graticule,
// legends, normal map, dots, labels, placeholder) for looking them over by eye, plus a
// larger preview of each map.
//
//   asset-review <resources dir> <output dir>
//
// writes <output dir>/asset-contact-sheet.png and <output dir>/preview-<map>.png.

#include <vips/vips8>

#include <algorithm>
#include <array>
#include <numbers>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "asset-kit/canvas.h"
#include "dot_looks.h"
#include "moon_mesh.h"
#include "platform/commandline/cli_command_line.h"

namespace fs = std::filesystem;
using vips::VImage;

namespace {

// Map base names, looked up as <resources>/maps/<name>.jpg; main skips missing ones, and this
// order is the order of the tiles on the sheet, two to a row.
const char* const kMaps[] = {"mola_elevation", "shaded_relief", "free_air_gravity", "bouguer_gravity",
                             "crustal_field", "mars_norm"};

// Brings every picture to what the joins need: sRGB, alpha flattened onto the sheet's own grey
// (40, 40, 48), three bands (a lone band is copied into all three) and 8-bit samples.
VImage flattenRgb(VImage image) {
    image = image.colourspace(VIPS_INTERPRETATION_sRGB);
    if (image.has_alpha())
        image = image.flatten(VImage::option()->set("background", std::vector<double>{40, 40, 48}));
    if (image.bands() == 1) image = VImage::bandjoin(std::vector<VImage>{image, image, image});
    return image.cast(VIPS_FORMAT_UCHAR);
}

// A map shrunk to width, with faint white lines every 30° so positions can be read off.
VImage mapWithGraticule(const fs::path& file, int width) {
    // VIPS_SIZE_FORCE ignores the file's aspect ratio and gives exactly width x width/2, e.g. 800
    // x 400 for a tile and 1600 x 800 for a preview.
    VImage image = flattenRgb(VImage::thumbnail(file.c_str(), width,
                                                VImage::option()->set("height", width / 2)->set("size", VIPS_SIZE_FORCE)));
    // draw_rect paints into the image in place, which libvips allows only on an image held in
    // memory.
    image = image.copy_memory();
    const int height = image.height();
    // Eleven meridians at k/12 of the width (360°/12 = 30°, e.g. x = 66, 133, 200 … at width 800)
    // and five parallels at k/6 of the height (180°/6 = 30°); the outer edges get no line.
    for (int k = 1; k < 12; ++k) image.draw_rect({255, 255, 255}, k * width / 12, 0, 1, height);
    for (int k = 1; k < 6; ++k) image.draw_rect({255, 255, 255}, 0, k * height / 6, width, 1);
    return image;
}

// A dot image laid on its disc the way the renderer maps it (polar form), seen face on, on a
// mid-grey ground, 96 x 96 pixels.
VImage dotAsSeen(const fs::path& file, double rim, const fs::path& scratch) {
    std::string error;
    const auto image = assets::Canvas::load(file, error);
    if (!image) throw vips::VError(error);
    assets::Canvas disc(96, 96, {0.45f, 0.45f, 0.45f}, 1.0f);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            // Distance of the pixel centre from (48, 48) in units of the 44-pixel disc radius;
            // pixels beyond 1 keep the grey ground.
            const double f = std::hypot(x + 0.5 - 48, y + 0.5 - 48) / 44.0;
            if (f > 1.0) continue;
            // The renderer's polar mapping, row v = f * rim, read from column 0 since renderDot
            // gives each row a single colour; e.g. rim 0.4545 on a 512-row image puts the rim at
            // row 232, and the min keeps f = 1 inside the image.
            const int row = std::min(image->height() - 1, int(f * rim * image->height()));
            disc.setPixel(x, y, image->pixel(0, row));
        }
    // Canvas and VImage meet through a PNG here: the disc is saved to scratch and read back, and
    // the scratch file stays in the output directory.
    if (auto failure = disc.save(scratch)) throw vips::VError(*failure);
    return flattenRgb(VImage::new_from_file(scratch.c_str(), VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)).copy_memory());
}

// The moon mesh seen from the +X (sub-Mars) side turned by yawDeg about Y, lit from the
// upper left, z-buffered, size x size pixels.
VImage moonAsSeen(const assets::MoonShape& shape, double yawDeg, int size, const fs::path& scratch) {
    const assets::MoonMesh mesh = assets::buildMoonMesh(shape, 240, 120);
    // Orthographic view: 14 mesh units map to 45% of the picture side, e.g. 90 pixels from the
    // centre at size 200.
    const double yaw = yawDeg * std::numbers::pi / 180.0, scale = size * 0.45 / 14.0;
    std::vector<std::array<double, 3>> view;  // x right, y up, z toward the viewer
    for (const auto& p : mesh.points)
        view.push_back({-p[2] * std::cos(yaw) + p[0] * std::sin(yaw), p[1], p[0] * std::cos(yaw) + p[2] * std::sin(yaw)});
    assets::Canvas canvas(size, size, {0.1f, 0.1f, 0.12f}, 1.0f);
    std::vector<double> depth(std::size_t(size) * size, -1e9);
    // Direction toward the light (up, left and toward the viewer); its length is about 0.997,
    // close enough to a unit vector for the shading.
    const double light[3] = {-0.5, 0.6, 0.62};
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const auto& a = view[mesh.triangles[t]];
        const auto& b = view[mesh.triangles[t + 1]];
        const auto& c = view[mesh.triangles[t + 2]];
        const double ax = size / 2.0 + a[0] * scale, ay = size / 2.0 - a[1] * scale;
        const double bx = size / 2.0 + b[0] * scale, by = size / 2.0 - b[1] * scale;
        const double cx = size / 2.0 + c[0] * scale, cy = size / 2.0 - c[1] * scale;
        // Twice the signed screen area; with y flipped it equals -nz * scale², so area < 0 keeps
        // just the triangles whose normal faces the viewer and drops zero-area ones before the
        // division below.
        const double area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
        if (area >= 0) continue;  // facing away (screen y points down)
        const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2], vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
        double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
        // Flat Lambert shading with a 0.08 floor; len cannot be zero here, since every kept
        // triangle has nz ≠ 0.
        const float shade = float(0.08 + 0.92 * std::max(0.0, (nx * light[0] + ny * light[1] + nz * light[2]) / len));
        for (int y = std::max(0, int(std::min({ay, by, cy}))); y <= std::min(size - 1, int(std::max({ay, by, cy}))); ++y)
            for (int x = std::max(0, int(std::min({ax, bx, cx}))); x <= std::min(size - 1, int(std::max({ax, bx, cx}))); ++x) {
                const double px = x + 0.5, py = y + 0.5;
                // Barycentric weights of the pixel centre; dividing by the negative area makes all
                // three non-negative exactly when the centre lies inside.
                const double w0 = ((bx - px) * (cy - py) - (cx - px) * (by - py)) / area;
                const double w1 = ((cx - px) * (ay - py) - (ax - px) * (cy - py)) / area;
                const double w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const double z = w0 * a[2] + w1 * b[2] + w2 * c[2];
                double& d = depth[std::size_t(y) * size + x];
                if (z <= d) continue;
                d = z;
                canvas.setPixel(x, y, {0.62f * shade, 0.6f * shade, 0.57f * shade});
            }
    }
    if (auto failure = canvas.save(scratch)) throw vips::VError(*failure);
    return flattenRgb(VImage::new_from_file(scratch.c_str()).copy_memory());
}

// Puts a caption strip above the tile, 6 pixels taller than the text; insert keeps the strip at
// the tile's width, so a caption longer than the tile is cut at the right.
VImage labelled(VImage tile, const std::string& caption) {
    VImage text = VImage::text(caption.c_str(), VImage::option()->set("font", "DejaVu Sans 14")->set("dpi", 72));
    VImage band = VImage::black(tile.width(), text.height() + 6).new_from_image({40, 40, 48}).cast(VIPS_FORMAT_UCHAR);
    band = band.insert(VImage::bandjoin(std::vector<VImage>{text, text, text}).cast(VIPS_FORMAT_UCHAR), 4, 3);
    return band.join(tile, VIPS_DIRECTION_VERTICAL);
}

}  // namespace

int main(int argc, char** argv) {
    std::string resourcesDir, outputDir;
    const auto app = platform::commandline::makeApp(
        "asset-review", "Writes one contact-sheet PNG of the generated pictures (maps with a 30 degree graticule, "
                        "legends, normal map, dots, labels, placeholder, moons) as OUTPUT/asset-contact-sheet.png, "
                        "plus a larger preview of each map.");
    app->add_option("RESOURCES", resourcesDir, "The resource directory")->required();
    app->add_option("OUTPUT", outputDir, "The directory to write the sheet into")->required();
    if (const auto status = platform::commandline::parse(*app, argc, argv)) return *status;
    if (VIPS_INIT(argv[0])) return 1;
    const fs::path resources = resourcesDir, out = outputDir;
    fs::create_directories(out);
    try {
        std::vector<VImage> tiles;
        for (const char* name : kMaps) {
            const fs::path file = resources / "maps" / (std::string(name) + ".jpg");
            if (!fs::exists(file)) continue;
            // Each map is read twice: 1600 wide for its own preview file and 800 wide for the
            // sheet.
            mapWithGraticule(file, 1600).write_to_file((out / (std::string("preview-") + name + ".png")).c_str());
            tiles.push_back(labelled(mapWithGraticule(file, 800), name));
        }
        std::vector<VImage> smalls;
        for (const char* name : {"mola_v", "air_free_v", "bouguer_v", "crustal_v"}) {
            const fs::path file = resources / "legends" / (std::string(name) + ".png");
            if (fs::exists(file)) smalls.push_back(labelled(flattenRgb(VImage::new_from_file(file.c_str())), name));
        }
        // Same discs as dot-looks: rimV gives 0.05 / 0.11 ≈ 0.4545 for the normal dot and 0.15 /
        // 0.31 ≈ 0.4839 for the selected and highlighted ones.
        const double smallRim = assets::rimV(0.01, 0.05, 0.05), largeRim = assets::rimV(0.01, 0.15, 0.15);
        for (const auto& [name, rim] : {std::pair{"normal_dot", smallRim}, std::pair{"selected_dot", largeRim},
                                        std::pair{"highlighted_dot", largeRim}}) {
            const fs::path file = resources / "dots" / (std::string(name) + ".png");
            if (fs::exists(file))
                smalls.push_back(labelled(dotAsSeen(file, rim, out / (std::string("disc-") + name + ".png")), name));
        }
        if (fs::exists(resources / "empty.png"))
            smalls.push_back(labelled(flattenRgb(VImage::new_from_file((resources / "empty.png").c_str())).resize(0.25), "empty"));
        // The moons come from the mesh code rather than from resource files, so they are on every
        // sheet.
        smalls.push_back(labelled(moonAsSeen(assets::phobosShape(), 49.0, 200, out / "moon-phobos.png"), "Phobos (Stickney)"));
        smalls.push_back(labelled(moonAsSeen(assets::deimosShape(), 0.0, 200, out / "moon-deimos.png"), "Deimos"));
        std::vector<VImage> labels;
        // label0 … label54 are looked for; gaps are skipped, and each one found is scaled to 400
        // pixels wide.
        for (int i = 0; i < 55; ++i) {
            const fs::path file = resources / "labels" / ("label" + std::to_string(i) + ".png");
            if (!fs::exists(file)) continue;
            VImage label = flattenRgb(VImage::new_from_file(file.c_str()));
            label = label.resize(400.0 / label.width());
            labels.push_back(labelled(label, "label" + std::to_string(i)));
        }
        auto background = VImage::option()->set("background", std::vector<double>{40, 40, 48});
        // Top to bottom: maps two across, then all smalls in one row, then labels four across;
        // join pads the narrower part with the same grey.
        VImage sheet = VImage::arrayjoin(tiles, VImage::option()->set("across", 2)->set("shim", 8)->set("background", std::vector<double>{40, 40, 48}));
        if (!smalls.empty())
            sheet = sheet.join(VImage::arrayjoin(smalls, VImage::option()->set("across", int(smalls.size()))->set("shim", 8)->set("background", std::vector<double>{40, 40, 48})),
                               VIPS_DIRECTION_VERTICAL, background);
        if (!labels.empty())
            sheet = sheet.join(VImage::arrayjoin(labels, VImage::option()->set("across", 4)->set("shim", 8)->set("background", std::vector<double>{40, 40, 48})),
                               VIPS_DIRECTION_VERTICAL, VImage::option()->set("background", std::vector<double>{40, 40, 48}));
        const fs::path file = out / "asset-contact-sheet.png";
        sheet.write_to_file(file.c_str());
        std::printf("%s\n", file.string().c_str());
    } catch (const vips::VError& e) {
        // Any libvips failure, including Canvas saves turned into VError above, ends the run here
        // with status 1.
        std::fprintf(stderr, "asset-review: %s\n", e.what());
        return 1;
    }
    return 0;
}
